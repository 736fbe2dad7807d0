/*
 * Builds all generated game content from one source folder and writes it out. GenerateGameContent
 * reads the five required JSON recipe files, then runs each generator in a fixed order joined by
 * &&. The first failure stops the rest and leaves its message in error. Literals load first
 * because backdrops take their world list from them and levels use them, and atlases come before
 * the icon, which gets their recipes. WriteGameContent then writes every part under its own
 * subfolder.
 */
#include "Tools/ContentGen/Generators/GameContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Tools/ContentGen/Generators/AppIcon.h"
#include "Tools/ContentGen/Generators/Backdrop.h"

namespace
{
// Lines for each font's sample picture: a pangram, capital pairs with digits, and the other
// printable symbols.
const std::vector<std::string> kFontSample = {"The quick brown fox jumps over the lazy dog.",
                                              "AVATAR WAVY Lyt To: 0123456789 +-", "!\"#$%&'()*,./:;<=>?@[\\]^_`{|}~"};

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& value, std::string& error)
{
    std::ifstream in(path);
    if (!in)
        return error = path.string() + ": cannot be opened", false;
    // Parses without exceptions and with comments allowed; a parse fault yields a discarded value,
    // checked next.
    value = nlohmann::json::parse(in, nullptr, false, true);
    if (value.is_discarded())
        return error = path.string() + ": not valid JSON", false;
    return true;
}

// Runs one generator step, turning a type fault deep in a recipe into a message instead of an exception.
template <class Step> bool Guarded(const std::string& where, std::string& error, Step step)
{
    try
    {
        // On false the step has already set error; either way the location is prefixed, giving for
        // example "Game/Fonts.json: font 'UI': ...".
        if (step())
            return true;
    }
    catch (const nlohmann::json::exception& exception)
    {
        // A json type or key fault replaces any partial message with the library's own text.
        error = exception.what();
    }
    error = where + ": " + error;
    return false;
}

// Each variant of a recipe: its name suffix and its number (a scale or a size).
std::vector<std::pair<std::string, double>> Variants(const nlohmann::json& recipe, double fallback)
{
    std::vector<std::pair<std::string, double>> variants;
    // Without "variants" there is one variant with an empty suffix and the fallback. Entries come
    // in key order, and a non-number value becomes 0, which the backdrop scale and font size
    // checks reject.
    const nlohmann::json listed = recipe.value("variants", nlohmann::json{{"", fallback}});
    for (auto item = listed.begin(); item != listed.end(); ++item)
        variants.emplace_back(item.key(), item.value().is_number() ? item.value().get<double>() : 0.0);
    return variants;
}

// The files of a sub-folder with an extension, in name order.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const char* extension)
{
    std::vector<std::filesystem::path> files;
    // Directory errors are ignored, so a missing folder gives no files; sorting makes the order
    // independent of the file system.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadShaders(const std::filesystem::path& folder, GameContent& content, std::string& error)
{
    for (const std::filesystem::path& file : FilesIn(folder / "Shaders", ".shader"))
    {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A stream that stopped only at end of file counts as read.
        if (!in.good() && !in.eof())
            return error = file.string() + ": cannot be read", false;
        content.shaders.push_back({file.stem().string(), text});
    }
    return true;
}

// Also keeps the recipes, whose sprites the icon may use.
bool GenerateAtlasFiles(const std::filesystem::path& folder, GameContent& content, std::vector<nlohmann::json>& recipes,
                        std::string& error)
{
    // Each atlas recipe adds to content.atlases; the recipes are kept in file order for the icon.
    for (const std::filesystem::path& file : FilesIn(folder / "Atlases", ".json"))
    {
        nlohmann::json recipe;
        if (!ReadJsonFile(file, recipe, error) ||
            !Guarded(file.string(), error, [&] { return GenerateAtlases(recipe, content.atlases, error); }))
            return false;
        recipes.push_back(std::move(recipe));
    }
    return true;
}

bool GenerateIconFile(const std::filesystem::path& file, const std::vector<nlohmann::json>& atlasRecipes,
                      GameContent& content, std::string& error)
{
    // The icon recipe is optional; without it content.icon stays empty and WriteGameContent writes
    // no Icon.png.
    if (!std::filesystem::exists(file))
        return true;
    nlohmann::json recipe;
    return ReadJsonFile(file, recipe, error) &&
           Guarded(file.string(), error, [&] { return GenerateAppIcon(recipe, atlasRecipes, content.icon, error); });
}

bool GenerateBackdrops(const nlohmann::json& recipes, GameContent& content, std::string& error)
{
    const nlohmann::json worlds = recipes.value("worlds", nlohmann::json::object());
    // Every world named by the literals needs a backdrop; extra entries in "worlds" are ignored.
    for (const std::string& world : content.literals.GetWorlds())
    {
        if (!worlds.contains(world))
            return error = "world '" + world + "' has no backdrop", false;
        // Copied, so filling in the shared top-level "size" leaves the source untouched; a world's
        // own size wins.
        nlohmann::json recipe = worlds[world];
        if (!recipe.is_object())
            return error = "world '" + world + "': a backdrop must be an object", false;
        if (!recipe.contains("size"))
            recipe["size"] = recipes.value("size", nlohmann::json());
        // Variants come from the top level of Backdrops.json with scale 1 by default; each image
        // is named world plus suffix.
        for (const auto& [suffix, scale] : Variants(recipes, 1.0))
        {
            GameContent::NamedImage backdrop{world + suffix, RgbaImage()};
            if (!GenerateBackdrop(recipe, static_cast<float>(scale), backdrop.image, error))
                return error = "backdrop '" + backdrop.name + "': " + error, false;
            content.backdrops.push_back(std::move(backdrop));
        }
    }
    return true;
}

bool GenerateFonts(const nlohmann::json& recipes, GameContent& content, std::string& error)
{
    for (auto item = recipes.begin(); item != recipes.end(); ++item)
    {
        if (!item.value().is_object())
            return error = "font '" + item.key() + "' must be an object", false;
        // Each key is a face, and each variant makes a separate font whose face is key plus
        // suffix. Its size is the variant number truncated to an integer, 24 by default.
        for (const auto& [suffix, size] : Variants(item.value(), 24.0))
        {
            nlohmann::json recipe = item.value();
            recipe.erase("variants");
            recipe["face"] = item.key() + suffix;
            recipe["size"] = static_cast<int>(size);
            BitmapFont font;
            if (!GenerateBitmapFont(recipe, font, error))
                return error = "font '" + item.key() + suffix + "': " + error, false;
            content.fonts.push_back(std::move(font));
        }
    }
    return true;
}

bool GenerateSounds(const nlohmann::json& recipes, GameContent& content, std::string& error)
{
    for (auto item = recipes.begin(); item != recipes.end(); ++item)
    {
        GameContent::NamedSound sound{item.key(), SynthSound()};
        if (!SynthesizeSound(item.value(), sound.sound, error))
            return error = "sound '" + item.key() + "': " + error, false;
        content.sounds.push_back(std::move(sound));
    }
    return true;
}

bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size, std::string& error)
{
    std::error_code ignored;
    // Folder creation errors are ignored; a missing folder then shows as the write below failing.
    std::filesystem::create_directories(path.parent_path(), ignored);
    // trunc replaces any earlier file entirely.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size)))
        return error = "cannot write " + path.string(), false;
    return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    return WriteBytes(path, text.data(), text.size(), error);
}
} // namespace

const Atlas* GameContent::FindAtlas(const std::string& name) const
{
    // The first atlas with that name, or null when none has it.
    for (const Atlas& atlas : atlases)
        if (atlas.name == name)
            return &atlas;
    return nullptr;
}

bool EncodeImagePNG(const RgbaImage& image, std::vector<uint8_t>& png)
{
    // Rows are handed over bottom-up with a stride of 4 bytes per pixel.
    const std::vector<uint8_t> rows = image.BottomUpPixels();
    return EncodePNG(rows.data(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 4, true, png);
}

bool WriteImagePNG(const std::string& path, const RgbaImage& image, std::string& error)
{
    std::vector<uint8_t> png;
    if (!EncodeImagePNG(image, png))
        return error = "cannot encode " + path, false;
    return WriteBytes(path, png.data(), png.size(), error);
}

bool GenerateGameContent(const std::string& folder, GameContent& content, std::string& error)
{
    // Reset first, so a failing run leaves nothing from an earlier one mixed in.
    content = GameContent();
    const std::filesystem::path root(folder);
    nlohmann::json literals, backdrops, fonts, sounds, levels;
    // All five recipe files must open and parse before anything is generated; Icon.json and the
    // Atlases and Shaders folders are optional.
    if (!ReadJsonFile(root / "Literals.json", literals, error) ||
        !ReadJsonFile(root / "Backdrops.json", backdrops, error) || !ReadJsonFile(root / "Fonts.json", fonts, error) ||
        !ReadJsonFile(root / "Sounds.json", sounds, error) || !ReadJsonFile(root / "Levels.json", levels, error))
        return false;
    const std::string prefix = root.string() + "/";
    std::vector<nlohmann::json> atlasRecipes;
    bool ok = Guarded(prefix + "Literals.json", error, [&] { return content.literals.Load(literals, error); }) &&
              GenerateAtlasFiles(root, content, atlasRecipes, error) &&
              GenerateIconFile(root / "Icon.json", atlasRecipes, content, error) &&
              Guarded(prefix + "Backdrops.json", error, [&] { return GenerateBackdrops(backdrops, content, error); }) &&
              Guarded(prefix + "Fonts.json", error, [&] { return GenerateFonts(fonts, content, error); }) &&
              Guarded(prefix + "Sounds.json", error, [&] { return GenerateSounds(sounds, content, error); }) &&
              Guarded(prefix + "Levels.json", error,
                      [&] { return GenerateLevels(levels, content.literals, content.levels, error); }) &&
              ReadShaders(root, content, error);
    // The level table is built only when every step succeeded.
    if (ok)
        content.levelTable = MakeLevelTable(content.levels, content.literals);
    return ok;
}

bool WriteGameContent(const GameContent& content, const std::string& folder, std::string& error)
{
    const std::filesystem::path root(folder);
    // Each atlas gives its texture, a contact sheet and its frame table. Writing stops at the
    // first failure, and files written before it stay on disk.
    for (const Atlas& atlas : content.atlases)
        if (!WriteImagePNG(root / "Atlases" / (atlas.name + ".png"), atlas.image, error) ||
            !WriteImagePNG(root / "Atlases" / (atlas.name + ".sheet.png"), atlas.ContactSheet(), error) ||
            !WriteText(root / "Atlases" / (atlas.name + ".json"), atlas.FrameTableText(), error))
            return false;
    for (const GameContent::NamedImage& backdrop : content.backdrops)
        if (!WriteImagePNG(root / "Backdrops" / (backdrop.name + ".png"), backdrop.image, error))
            return false;
    // Each font gives its texture under its own file name, a sample picture and its .fnt table.
    for (const BitmapFont& font : content.fonts)
        if (!WriteImagePNG(root / "Fonts" / font.textureFile, font.texture, error) ||
            !WriteImagePNG(root / "Fonts" / (font.face + ".sample.png"), font.RenderSample(kFontSample), error) ||
            !WriteText(root / "Fonts" / (font.face + ".fnt"), font.ToText(), error))
            return false;
    for (const GameContent::NamedSound& sound : content.sounds)
    {
        const std::vector<uint8_t> wav = sound.sound.ToWav();
        if (!WriteBytes(root / "Sounds" / (sound.name + ".wav"), wav.data(), wav.size(), error))
            return false;
    }
    for (const GeneratedLevel& level : content.levels)
        if (!WriteText(root / "Levels" / (level.name + ".json"), level.fileText, error) ||
            !WriteText(root / "Plans" / (level.name + ".json"), MakePlanText(level), error))
            return false;
    for (const GameContent::NamedText& shader : content.shaders)
        if (!WriteText(root / "Shaders" / (shader.name + ".shader"), shader.text, error))
            return false;
    // A zero-width icon means none was generated.
    if (content.icon.GetWidth() > 0 && !WriteImagePNG(root / "Icon.png", content.icon, error))
        return false;
    // The level table and the C# literals class are written last, after all other files.
    return WriteText(root / "Levels" / (content.literals.GetLevelTableResource() + ".txt"), content.levelTable,
                     error) &&
           WriteText(root / "GameLiterals.cs", content.literals.ToCSharp("GameLiterals"), error);
}
