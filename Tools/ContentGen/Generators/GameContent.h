#pragma once
#include <string>
#include <vector>

#include "Platform/DrawKit/RgbaImage.h"
#include "Tools/ContentGen/Generators/Atlas.h"
#include "Tools/ContentGen/Generators/BitmapFontGenerator.h"
#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelGenerator.h"
#include "Tools/ContentGen/Generators/Synthesizer.h"

// Everything the game's generators make from one content folder.
struct GameContent
{
    struct NamedImage
    {
        std::string name;
        RgbaImage image;
    };
    struct NamedSound
    {
        std::string name;
        SynthSound sound;
    };
    struct NamedText
    {
        std::string name;
        std::string text;
    };

    GameLiterals literals;
    std::vector<Atlas> atlases;        // every variant of every atlas ("UI", "UILow")
    std::vector<NamedImage> backdrops; // one per world and variant ("Meadow", "MeadowLow")
    std::vector<BitmapFont> fonts;     // one per font and variant ("UI", "UILow")
    std::vector<NamedSound> sounds;
    std::vector<NamedText> shaders;     // shader texts by file name without extension
    std::vector<GeneratedLevel> levels; // pack by pack, world by world, in index order
    std::string levelTable;
    RgbaImage icon; // the application's icon; empty when the content has none

    const Atlas* FindAtlas(const std::string& name) const;
};

// Runs every generator over the recipes of a game content folder:
//   Literals.json   the shared texts (GameLiterals.h)
//   Atlases/*.json  one atlas recipe a file (Atlas.h)
//   Backdrops.json  { "size": [w, h], "variants": { "<suffix>": scale }, "worlds": { "<world>": <backdrop> } }
//   Fonts.json      { "<name>": <font recipe without face and size>, "variants": { "<suffix>": size } }
//   Sounds.json     { "<name>": <sound recipe> }
//   Levels.json     the level rules (LevelRules.h)
//   Shaders/*.shader shader texts, taken as they are
//   Icon.json       the application's icon (AppIcon.h), when there is one
// False with a message naming the file and the faulty entry. The same recipes always give the same bytes.
bool GenerateGameContent(const std::string& folder, GameContent& content, std::string& error);

// Writes every output below folder for review and for tools: atlases with their frame tables and contact
// sheets, backdrops, fonts, sounds, level files with their plans, the level table, the literals as C# and the
// icon ("Icon.png").
bool WriteGameContent(const GameContent& content, const std::string& folder, std::string& error);

// A picture as PNG bytes; false when the encoder fails.
bool EncodeImagePNG(const RgbaImage& image, std::vector<uint8_t>& png);
// A picture as a PNG file; false with a message when it cannot be encoded or written.
bool WriteImagePNG(const std::string& path, const RgbaImage& image, std::string& error);
