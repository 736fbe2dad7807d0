/*
 * Turns generated game content into objects of the resources file and fills a project description
 * with them. Generate makes the content, optionally writing a review copy, and must run before
 * AddToProject. AddToProject adds textures, texts, sounds and shaders to the DataBuilder under
 * "gen:..." keys and lists each in the project's "resources" as "@key". It then adds layer names
 * and the collision matrix to the managers. Finally it replaces every "@gen:kind:atlas#name"
 * string anywhere in the project with a value computed from the atlas. Failures return false with
 * a message in error, and objects added before the failure stay in the builder.
 */
#include "Tools/DataBuilder/Builder/GameContentAssets.h"

#include <nlohmann/json.hpp>

#include "Platform/SoundKit/SoundKitTypes.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/TextureBuilder.h"

// Every generated asset goes into this one file.
const char* const GameContentAssets::kResourcesFile = "resources.assets";

namespace
{
const int kWrapClamp = 1;
const int kFilterBilinear = 1;

// A texture of the picture without mip maps (sprites and backdrops are drawn at their own size), clamped at its
// edges so that neighbouring frames of an atlas never bleed in. Nothing reads the game's pictures back, so a
// texture lets go of its pixels once the driver holds them (read again from the file if the driver loses them).
bool AddTexture(DataBuilder& builder, const std::string& key, const std::string& name, const RgbaImage& image,
                int format, std::string& error)
{
    // The source is described as RGBA32 with a row pitch of width × 4 bytes; format is passed as
    // the stored format, for example RGB565 for backdrops.
    std::vector<uint8_t> rows = image.BottomUpPixels();
    nlohmann::json fields;
    if (!MakeTexture2DFields(
            ImageReference(image.GetWidth(), image.GetHeight(), image.GetWidth() * 4, kTexFormatRGBA32, rows.data()),
            format, false, fields, error))
        return error = "texture '" + name + "': " + error, false;
    fields["m_Name"] = name;
    fields["m_TextureSettings"] = {{"m_FilterMode", kFilterBilinear}, {"m_WrapMode", kWrapClamp}};
    fields["m_IsReadable"] = false;
    // When AddObject fails, the || branch copies the builder's message into error and yields
    // false.
    return builder.AddObject(GameContentAssets::kResourcesFile, key, "Texture2D", fields) ||
           (error = builder.GetError(), false);
}

bool AddText(DataBuilder& builder, const std::string& key, const std::string& name, const std::string& text,
             std::string& error)
{
    return builder.AddObject(GameContentAssets::kResourcesFile, key, "TextAsset",
                             {{"m_Name", name}, {"m_Script", text}}) ||
           (error = builder.GetError(), false);
}

bool AddSound(DataBuilder& builder, const std::string& key, const std::string& name, const SynthSound& sound,
              std::string& error)
{
    nlohmann::json fields = {{"m_Name", name}, {"m_Type", kSoundTypeWav}, {"m_3D", false}};
    // The WAV bytes are stored as a JSON binary value.
    fields["m_AudioData"] = nlohmann::json::binary(sound.ToWav());
    return builder.AddObject(GameContentAssets::kResourcesFile, key, "AudioClip", fields) ||
           (error = builder.GetError(), false);
}

nlohmann::json FrameLayout(const Atlas& atlas, const AtlasFrame& frame)
{
    float uvs[4];
    atlas.GetUVs(frame, uvs);
    // Field order of a sprite frame layout: uvs, scale factor, top-left and bottom-right offsets (centred quad).
    return {{"uvs", {uvs[0], uvs[1], uvs[2], uvs[3]}},
            {"scaleFactor", {0.5, 0.5}},
            {"topLeftOffset", {-1, 1}},
            {"bottomRightOffset", {1, -1}}};
}

nlohmann::json AnimationDefinition(const Atlas& atlas, const AtlasAnimation& animation, const std::string& atlasName)
{
    // Each frame adds one source id and one layout, so both arrays always have the same length.
    nlohmann::json sourceIds = nlohmann::json::array(), layouts = nlohmann::json::array();
    for (const std::string& frameName : animation.frames)
    {
        sourceIds.push_back(atlasName + "/" + frameName);
        layouts.push_back(FrameLayout(atlas, *atlas.FindFrame(frameName)));
    }
    return {{"name", animation.name},
            {"sourcePaths", nlohmann::json::array()},
            {"sourceIds", sourceIds},
            {"layouts", layouts},
            {"repeatCount", animation.repeatCount},
            {"backAndForth", animation.backAndForth},
            {"framesPerSecond", animation.framesPerSecond},
            {"endAction", animation.endAction}};
}
} // namespace

GameContentAssets::GameContentAssets() : m_Content(std::make_unique<GameContent>()) {}
GameContentAssets::~GameContentAssets() = default;

// An empty reviewFolder skips the review copy; content is generated either way.
bool GameContentAssets::Generate(const std::string& recipeFolder, const std::string& reviewFolder, std::string& error)
{
    if (!GenerateGameContent(recipeFolder, *m_Content, error))
        return false;
    return reviewFolder.empty() || WriteGameContent(*m_Content, reviewFolder, error);
}

bool GameContentAssets::AddAssets(DataBuilder& builder, nlohmann::json& resources, std::string& error) const
{
    const GameContent& content = *m_Content;
    // Returns true so it can sit in the || chains below; listing the same path again replaces the
    // earlier key.
    auto listed = [&](const std::string& path, const std::string& key)
    {
        resources[path] = "@" + key;
        return true;
    };
    // Each atlas gives a texture and a frame table, listed as "Atlases/<name>" and
    // "Atlases/<name>Frames".
    for (const Atlas& atlas : content.atlases)
        if (!AddTexture(builder, "gen:atlas:" + atlas.name, atlas.name, atlas.image, kTexFormatRGBA32, error) ||
            !AddText(builder, "gen:frameTable:" + atlas.name, atlas.name + "Frames", atlas.FrameTableText(), error) ||
            !listed("Atlases/" + atlas.name, "gen:atlas:" + atlas.name) ||
            !listed("Atlases/" + atlas.name + "Frames", "gen:frameTable:" + atlas.name))
            return false;
    for (const GameContent::NamedImage& backdrop : content.backdrops)
        if (!AddTexture(builder, "gen:backdrop:" + backdrop.name, backdrop.name, backdrop.image, kTexFormatRGB565,
                        error) ||
            !listed("Backdrops/" + backdrop.name, "gen:backdrop:" + backdrop.name))
            return false;
    for (const BitmapFont& font : content.fonts)
        if (!AddText(builder, "gen:font:" + font.face, font.face, font.ToText(), error) ||
            !AddTexture(builder, "gen:fontTexture:" + font.face, font.face + "Texture", font.texture, kTexFormatRGBA32,
                        error) ||
            !listed("Fonts/" + font.face, "gen:font:" + font.face) ||
            !listed("Fonts/" + font.face + "Texture", "gen:fontTexture:" + font.face))
            return false;
    for (const GameContent::NamedSound& sound : content.sounds)
        if (!AddSound(builder, "gen:sound:" + sound.name, sound.name, sound.sound, error) ||
            !listed("Sounds/" + sound.name, "gen:sound:" + sound.name))
            return false;
    for (const GeneratedLevel& level : content.levels)
        if (!AddText(builder, "gen:level:" + level.name, level.name, level.fileText, error) ||
            !listed(level.name, "gen:level:" + level.name))
            return false;
    // Shaders are added directly, so error is taken from the builder here.
    for (const GameContent::NamedText& shader : content.shaders)
        if (!builder.AddObject(kResourcesFile, "gen:shader:" + shader.name, "Shader",
                               {{"m_Name", shader.name}, {"m_Script", shader.text}}) ||
            !listed("Shaders/" + shader.name, "gen:shader:" + shader.name))
            return error = builder.GetError(), false;
    const std::string table = content.literals.GetLevelTableResource();
    // The level table is added last and listed under its own resource name rather than a folder.
    return AddText(builder, "gen:levelTable", table, content.levelTable, error) && listed(table, "gen:levelTable");
}

void GameContentAssets::AddLayerSettings(DataBuilder& builder, nlohmann::json& managers) const
{
    nlohmann::json& tags = managers["TagManager"];
    for (const auto& [layer, name] : m_Content->literals.GetLayers())
    {
        const std::string field = "User Layer " + std::to_string(layer);
        // Existing entries win; only missing "User Layer N" fields are filled, for example layer
        // 11 fills "User Layer 11".
        if (!tags.contains(field))
            tags[field] = name;
    }
    // The physics manager stores the matrix once physics is part of the engine.
    nlohmann::json& physics = managers["PhysicsManager"];
    // The matrix is added only when the class stores that field and the project does not already
    // set it.
    if (builder.ClassHasField(StringToClassID("PhysicsManager"), "m_LayerCollisionMatrix") &&
        !physics.contains("m_LayerCollisionMatrix"))
        physics["m_LayerCollisionMatrix"] = m_Content->literals.GetCollisionMatrix();
    // Removes an empty entry, including one that operator[] just created above, so no manager is
    // described without fields.
    if (physics.empty())
        managers.erase("PhysicsManager");
}

bool GameContentAssets::MakeValue(const std::string& reference, nlohmann::json& value, std::string& error) const
{
    // Position 5 skips "@gen:". For "@gen:uvs:Hud#star": kindEnd is 8 and hash is 12, giving kind
    // "uvs", atlas "Hud" and name "star".
    const size_t kindEnd = reference.find(':', 5);
    const size_t hash = reference.find('#');
    // A ':' that comes only after '#' leaves no kind field, so it is rejected.
    if (kindEnd == std::string::npos || kindEnd > hash)
        return error = "a generated value is written \"@gen:<kind>:<atlas>#<name>\"", false;
    const std::string kind = reference.substr(5, kindEnd - 5);
    const std::string atlasName = reference.substr(kindEnd + 1, hash - kindEnd - 1);
    const std::string name = reference.substr(hash + 1);
    const Atlas* atlas = m_Content->FindAtlas(atlasName);
    if (!atlas)
        return error = "no generated atlas is named '" + atlasName + "'", false;
    // For "anim" the name is an animation, so it is looked up before any frame.
    if (kind == "anim")
    {
        const AtlasAnimation* animation = atlas->FindAnimation(name);
        if (!animation)
            return error = "atlas '" + atlasName + "' has no animation '" + name + "'", false;
        return value = AnimationDefinition(*atlas, *animation, atlasName), true;
    }
    // Every other kind, an unknown one included, first needs the frame; an unknown kind with a
    // missing frame reports the frame.
    const AtlasFrame* frame = atlas->FindFrame(name);
    if (!frame)
        return error = "atlas '" + atlasName + "' has no frame '" + name + "'", false;
    if (kind == "atlas")
        value = FrameLayout(*atlas, *frame);
    else if (kind == "uvs")
        value = FrameLayout(*atlas, *frame)["uvs"];
    else if (kind == "uvOffset" || kind == "uvScale")
    {
        // A material's texture offset and scale that show just this frame of the atlas on a whole quad.
        float uvs[4];
        atlas->GetUVs(*frame, uvs);
        // uvOffset takes the first two UV values and uvScale the last two.
        value = kind == "uvOffset" ? nlohmann::json{uvs[0], uvs[1]} : nlohmann::json{uvs[2], uvs[3]};
    }
    else if (kind == "size")
        value = {frame->width, frame->height};
    else
        return error = "'" + kind + "' is none of atlas, anim, uvs, uvOffset, uvScale, size", false;
    return true;
}

bool GameContentAssets::ReplaceValues(nlohmann::json& value, const std::string& path, std::string& error) const
{
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        // Only strings that start with "@gen:" and contain '#' are replaced. Plain "@gen:..."
        // keys, such as the resource entries, are left for the DataBuilder to resolve.
        if (text.rfind("@gen:", 0) != 0 || text.find('#') == std::string::npos)
            return true;
        std::string message;
        if (!MakeValue(text, value, message))
            return error = path + ": " + text + ": " + message, false;
        return true;
    }
    if (value.is_object())
    {
        // path grows with each step, like "content.a[2].b", so an error names where the string
        // stood.
        for (auto item = value.begin(); item != value.end(); ++item)
            if (!ReplaceValues(item.value(), path + "." + item.key(), error))
                return false;
    }
    else if (value.is_array())
    {
        for (size_t i = 0; i < value.size(); ++i)
            if (!ReplaceValues(value[i], path + "[" + std::to_string(i) + "]", error))
                return false;
    }
    return true;
}

bool GameContentAssets::AddToProject(DataBuilder& builder, nlohmann::json& project, std::string& error) const
{
    // Assets come first so that their keys exist. Replacement runs last and covers the whole
    // project, including resources and managers.
    if (!AddAssets(builder, project["resources"], error))
        return false;
    AddLayerSettings(builder, project["managers"]);
    return ReplaceValues(project, "content", error);
}
