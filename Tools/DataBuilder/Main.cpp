// oxbel-databuilder: writes the player's data folder from the project's content description.
//   oxbel-databuilder <content.json> <data folder>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/ScriptHost.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <content.json> <data folder>\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input)
    {
        fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 1;
    }
    nlohmann::json project = nlohmann::json::parse(input, nullptr, false, true);
    if (project.is_discarded())
    {
        fprintf(stderr, "%s: %s is not valid JSON\n", argv[0], argv[1]);
        return 1;
    }

    RegisterAllClasses();
    InitializeClassRegistry();
    DataBuilder builder;
    ScriptHost scripts;
    ContentBuilder content(builder);
    // The content's images are written beside the data folder, where they can be looked at.
    std::filesystem::path dataFolder = std::filesystem::path(argv[2]).lexically_normal();
    if (!dataFolder.has_filename())
        dataFolder = dataFolder.parent_path();
    content.SetImageFolders(std::filesystem::path(argv[1]).parent_path().string(),
                            (dataFolder.parent_path() / "ContentImages").string());
    // Script components are laid out by the script assemblies the build already put in <data folder>/Managed.
    content.SetScriptHost(&scripts, argv[2]);
    std::string error;
    if (!content.Build(project, error) || !builder.WriteFiles(argv[2]))
    {
        fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.empty() ? builder.GetError().c_str() : error.c_str());
        return 1;
    }
    return 0;
}
