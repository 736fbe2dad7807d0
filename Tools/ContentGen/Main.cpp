// oxbel-contentgen: runs the game's content generators over a recipe folder and writes what they make (atlases
// with frame tables and contact sheets, backdrops, fonts, sounds, level files, the level table and the literals
// as C#) into an output folder, for review. The data builder runs the same generators itself.
//   oxbel-contentgen <recipe folder> <output folder>
#include <cstdio>

#include "Tools/ContentGen/Generators/GameContent.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <recipe folder> <output folder>\n", argv[0]);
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
