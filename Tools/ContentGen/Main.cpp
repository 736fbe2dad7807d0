// oxbel-contentgen: runs the game's content generators over a recipe folder and writes what they make (atlases
// with frame tables and contact sheets, backdrops, fonts, sounds, level files, the level table and the literals
// as C#) into an output folder, for review; or writes only the shared texts as C# constants for the scripts.
// The data builder runs the same generators itself.
//   oxbel-contentgen <recipe folder> <output folder>
//   oxbel-contentgen --literals <Literals.json> <C# file>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Tools/Common/ToolCommandLine.h"
#include "Tools/ContentGen/Generators/GameContent.h"

namespace
{
int WriteLiterals(const char* tool, const char* tablePath, const char* outputPath)
{
    std::ifstream in(tablePath);
    GameLiterals literals;
    std::string error;
    if (!literals.Load(nlohmann::json::parse(in, nullptr, false, true), error))
    {
        std::fprintf(stderr, "%s: %s: %s\n", tool, tablePath, error.c_str());
        return 1;
    }
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out << literals.ToCSharp("GameLiterals");
    if (!out)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, outputPath);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-contentgen",
         {"<recipe folder> <output folder>", "--literals <Literals.json> <C# file>"},
         "Runs the game's content generators over a recipe folder and writes what they make into an output folder,\n"
         "for review; or writes only the shared texts as C# constants for the scripts.\n",
         {{"--literals", nullptr, "write only the shared texts of a literals table as C#"}}});
    if (!commandLine.Parse(argc, argv))
        return commandLine.GetExitStatus();
    const std::vector<std::string>& operands = commandLine.GetOperands();
    if (operands.size() != 2)
        return commandLine.Fail("expected two paths, " + std::to_string(operands.size()) + " given");
    if (commandLine.Has("--literals"))
        return WriteLiterals(argv[0], operands[0].c_str(), operands[1].c_str());
    GameContent content;
    std::string error;
    if (!GenerateGameContent(operands[0], content, error) || !WriteGameContent(content, operands[1], error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    std::printf("%zu atlases, %zu backdrops, %zu fonts, %zu sounds, %zu levels written to %s\n", content.atlases.size(),
                content.backdrops.size(), content.fonts.size(), content.sounds.size(), content.levels.size(),
                operands[1].c_str());
    return 0;
}
