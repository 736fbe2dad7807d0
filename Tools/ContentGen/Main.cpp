// oxbel-contentgen: runs the game's content generators over a recipe folder and writes what they make (atlases
// with frame tables and contact sheets, backdrops, fonts, sounds, level files, the level table and the literals
// as C#) into an output folder, for review; or writes only the shared texts as C# constants for the scripts.
// The data builder runs the same generators itself.
//   oxbel-contentgen <recipe folder> <output folder>
//   oxbel-contentgen --literals <Literals.json> <C# file>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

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
    if (argc == 4 && std::string(argv[1]) == "--literals")
        return WriteLiterals(argv[0], argv[2], argv[3]);
    if (argc != 3)
    {
        std::fprintf(stderr,
                     "usage: %s <recipe folder> <output folder>\n       %s --literals <Literals.json> <C# file>\n",
                     argv[0], argv[0]);
        return 2;
    }
    GameContent content;
    std::string error;
    if (!GenerateGameContent(argv[1], content, error) || !WriteGameContent(content, argv[2], error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    std::printf("%zu atlases, %zu backdrops, %zu fonts, %zu sounds, %zu levels written to %s\n", content.atlases.size(),
                content.backdrops.size(), content.fonts.size(), content.sounds.size(), content.levels.size(), argv[2]);
    return 0;
}
