// oxbel-databuilder: writes the player's data folder from the project's content description, or a web stream
// file of a data folder's asset files (one level per scene, as the player plays it with --stream).
//   oxbel-databuilder <content.json> <data folder>
//   oxbel-databuilder --game <content.json> <data folder>   (the game's own scenes, the menu first)
//   oxbel-databuilder --stream <data folder> <stream file>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tools/Common/ToolCommandLine.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"
#include "Tools/DataBuilder/Builder/ScriptHost.h"

namespace
{
int WriteStream(const char* tool, const char* folder, const char* streamPath)
{
    OxbelWebWriter writer;
    std::string error;
    if (!writer.AddDataFolder(folder, error))
    {
        fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 1;
    }
    std::vector<unsigned char> stream = writer.Write();
    if (stream.empty() || !WriteBytesToFile(stream.data(), static_cast<int>(stream.size()), streamPath))
    {
        fprintf(stderr, "%s: cannot write %s\n", tool, streamPath);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-databuilder",
         {"[--game] <content.json> <data folder>", "--stream <data folder> <stream file>"},
         "Writes the player's data folder from the content description, or a web stream file of a data folder's\n"
         "asset files (one level per scene, as the player plays it with --stream).\n",
         {{"--game", nullptr, "only the game's own scenes, the menu first"},
          {"--stream", nullptr, "write the web stream of a data folder instead"}}});
    if (!commandLine.Parse(argc, argv))
        return commandLine.GetExitStatus();
    const std::vector<std::string>& operands = commandLine.GetOperands();
    if (operands.size() != 2)
        return commandLine.Fail("expected two paths, " + std::to_string(operands.size()) + " given");
    const bool game = commandLine.Has("--game");
    if (commandLine.Has("--stream"))
        return game ? commandLine.Fail("--game and --stream do not go together")
                    : WriteStream(argv[0], operands[0].c_str(), operands[1].c_str());
    const char* const projectPath = operands[0].c_str();
    const char* const dataPath = operands[1].c_str();
    std::ifstream input(projectPath);
    if (!input)
    {
        fprintf(stderr, "%s: cannot open %s\n", argv[0], projectPath);
        return 1;
    }
    nlohmann::json project = nlohmann::json::parse(input, nullptr, false, true);
    if (project.is_discarded())
    {
        fprintf(stderr, "%s: %s is not valid JSON\n", argv[0], projectPath);
        return 1;
    }

    std::string selectError;
    if (game && !ContentBuilder::SelectGameScenes(project, selectError))
    {
        fprintf(stderr, "%s: %s: %s\n", argv[0], projectPath, selectError.c_str());
        return 1;
    }

    RegisterAllClasses();
    InitializeClassRegistry();
    DataBuilder builder;
    ScriptHost scripts;
    ContentBuilder content(builder);
    // The content's images are written beside the data folder, where they can be looked at.
    std::filesystem::path dataFolder = std::filesystem::path(dataPath).lexically_normal();
    if (!dataFolder.has_filename())
        dataFolder = dataFolder.parent_path();
    content.SetImageFolders(std::filesystem::path(projectPath).parent_path().string(),
                            (dataFolder.parent_path() / "ContentImages").string());
    // Script components are laid out by the script assemblies the build already put in <data folder>/Managed.
    content.SetScriptHost(&scripts, dataPath);
    std::string error;
    // The game's bundle (the data folder's parent) carries its icon and its leaderboards' titles, where the player
    // and its game service look for them.
    const std::filesystem::path bundle = dataFolder.parent_path();
    if (!content.Build(project, error) || !builder.WriteFiles(dataPath) || !content.WriteDataFiles(dataPath, error) ||
        (game && (!content.WriteGameIcon((bundle / "Icon.png").string(), error) ||
                  !content.WriteLeaderboardTitles((bundle / "Leaderboards.json").string(), error))))
    {
        fprintf(stderr, "%s: %s: %s\n", argv[0], projectPath,
                error.empty() ? builder.GetError().c_str() : error.c_str());
        return 1;
    }
    return 0;
}
