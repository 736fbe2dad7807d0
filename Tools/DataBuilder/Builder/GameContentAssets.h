#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

class DataBuilder;
struct GameContent;

// Puts the game's generated content (Tools/ContentGen) into a data folder. Every generated thing becomes one asset
// of the resources file, which the player opens only when a resource is loaded, keyed "gen:<kind>:<name>" and
// listed under a resource path:
//   atlas textures        "gen:atlas:UI"           Texture2D  "Atlases/UI"      (frame table: TextAsset
//   "Atlases/UIFrames") backdrops             "gen:backdrop:Meadow"    Texture2D  "Backdrops/Meadow" font descriptions
//   "gen:font:UI"            TextAsset  "Fonts/UI"        (texture: "gen:fontTexture:UI", "Fonts/UITexture") sounds
//   "gen:sound:Click"        AudioClip  "Sounds/Click" level files           "gen:level:p1w1l01"      TextAsset
//   "p1w1l01" the level table       "gen:levelTable"         TextAsset  "LevelTable" shaders "gen:shader:Sprite" Shader
//   "Shaders/Sprite"
// Content refers to them as "@gen:atlas:UI" like any keyed object. Values made from an atlas are written where a
// field names them: "@gen:atlas:UI#PlayButton" (a sprite frame layout: uvs, scale factor and corner offsets),
// "@gen:anim:UI#Star" (a sprite animation: name, source ids, layouts, repeat count, back and forth, frame rate,
// end action), "@gen:uvs:UI#PlayButton" ([x, y, width, height] in texture units) and "@gen:size:UI#PlayButton"
// ([width, height] in texels).
class GameContentAssets
{
public:
    GameContentAssets();
    ~GameContentAssets();

    // Runs the generators over a recipe folder (GameContent.h); writes everything made below reviewFolder for
    // review (nothing when empty). False with a message naming the recipe.
    bool Generate(const std::string& recipeFolder, const std::string& reviewFolder, std::string& error);
    const GameContent& GetContent() const { return *m_Content; }

    // Adds the generated assets to the builder and their resource paths to the project; names the physics
    // layers and sets the layer collision matrix from the literals unless the project's managers give them; and
    // replaces every "@gen:" value of the project. False with a message naming the faulty place.
    bool AddToProject(DataBuilder& builder, nlohmann::json& project, std::string& error) const;

    static const char* const kResourcesFile;

private:
    bool AddAssets(DataBuilder& builder, nlohmann::json& resources, std::string& error) const;
    void AddLayerSettings(DataBuilder& builder, nlohmann::json& managers) const;
    bool ReplaceValues(nlohmann::json& value, const std::string& path, std::string& error) const;
    bool MakeValue(const std::string& reference, nlohmann::json& value, std::string& error) const;

    std::unique_ptr<GameContent> m_Content;
};
