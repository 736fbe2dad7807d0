/*
 * Checks the data builder's content rules against a project given as JSON scenes, prefabs and
 * shared assets, together with shader texts keyed by name. A known-good project is built, and each
 * case changes one field in a fresh copy and expects an error naming the place and the broken
 * rule. The game literals come from the source tree's Literals.json and are loaded once for all
 * tests. A stub reports which receiver methods exist. Two standalone checks cover how the sprite
 * shader combines colours and whether every object and shot a level names resolves to a prefab
 * resource.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/DataBuilder/Builder/ContentRules.h"

namespace
{
const GameLiterals& Literals()
{
    // The literals are loaded on first use and shared by every test; a failed load is reported,
    // but whatever Load left in the object is still kept.
    static const GameLiterals literals = []
    {
        GameLiterals loaded;
        std::ifstream in(std::string(OXBEL_SOURCE_DIR) + "/Content/Game/Literals.json");
        std::string error;
        // Parsing without exceptions and with comments allowed means a malformed file reaches Load
        // as a discarded value instead of throwing.
        EXPECT_TRUE(loaded.Load(nlohmann::json::parse(in, nullptr, false, true), error)) << error;
        return loaded;
    }();
    return literals;
}

std::string ReadShader(const char* name)
{
    std::ifstream in(std::string(OXBEL_SOURCE_DIR) + "/Content/Game/Shaders/" + name);
    // Reads the whole file; a file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Game scenes that keep every rule: a menu with a sound toggle and a page of level buttons, a game scene with a
// pause panel and its resume button, an aim plane and a pause button beside it.
nlohmann::json GoodProject()
{
    return nlohmann::json::parse(R"({
        "scenes": [
            { "name": "Assets/Scenes/Menu.scene", "gameObjects": [
                { "key": "menu", "name": "Menu", "components": [
                    { "key": "menu.controller", "script": "MenuController", "fields": { "soundToggle": "@toggle" } } ] },
                { "key": "sound", "name": "Sound", "components": [
                    { "key": "toggle", "script": "UIStateToggleBtn", "fields": { "stateAnimations": [
                        { "name": "On" }, { "name": "Off" }, { "name": "Disabled" } ] } } ] },
                { "key": "batch", "name": "Batch", "components": [ { "key": "batcher", "script": "SpriteBatchManager" } ] },
                { "key": "page1", "name": "Page1", "children": [
                    { "name": "Level02", "components": [
                        { "script": "UIButton", "fields": { "m_Managed": true, "batchManager": "@batcher",
                          "receiverScript": "@menu.controller", "receiverMethod": "NextPage" } },
                        { "script": "LevelButton", "fields": { "indexInWorld": 1 } } ] },
                    { "name": "Level01", "components": [
                        { "script": "UIButton", "fields": { "m_Managed": true, "batchManager": "@batcher" } },
                        { "script": "LevelButton", "fields": { "indexInWorld": 0 } } ] } ] } ] },
            { "name": "Assets/Scenes/Game.scene", "gameObjects": [
                { "name": "PausePanel", "components": [ { "script": "UIPanel", "fields": {
                    "lockInput": [false, false, false, false],
                    "transitions": { "transitions": [ { "name": "Bring in", "elementParams": [ { "delay": 0, "duration": 0 } ] } ] } } } ],
                  "children": [ { "name": "Resume", "components": [ { "script": "UIButton", "fields": { "invokeDelay": 0,
                      "transitions": [ { "transitions": [ { "name": "From Active", "elementParams": [ { "vector": [1, 1, 1] } ] } ] } ] } } ] } ] },
                { "name": "IntroPanel", "components": [ { "script": "UIPanel", "fields": {
                    "lockInput": [true, true, true, true],
                    "transitions": { "transitions": [ { "name": "Bring in", "elementParams": [ { "duration": 0.5 } ] } ] } } } ] },
                { "name": "AimPlane", "fields": { "m_Layer": 12 }, "transform": { "m_LocalPosition": [0, -1, 0] },
                  "components": [ { "class": "BoxCollider", "fields": { "m_Size": [30, 18, 1] } } ] },
                { "name": "PauseButton", "fields": { "m_Layer": 11 }, "transform": { "m_LocalPosition": [13, 9, 0] },
                  "components": [ { "class": "BoxCollider", "fields": { "m_Size": [1.6, 1.6, 1] } } ] } ] },
            { "name": "Assets/Scenes/GameLow.scene" } ],
        "prefabs": { "Spotted": { "name": "Spotted", "components": [ { "key": "spotted", "script": "Target" } ], "children": [
            { "name": "Spot", "components": [ { "script": "TargetWeakSpot", "fields": { "target": "@spotted" } } ] } ] } },
        "sharedAssets": [
            { "class": "TextAsset", "fields": { "animation": { "name": "Blink", "sourceIds": ["a", "b"], "layouts": [{}, {}] } } } ]
    })");
}

bool HasMethod(const std::string& script, const std::string& method)
{
    // Only MenuController.NextPage counts as an existing method, which the receiverMethod cases
    // rely on.
    return script == "MenuController" && method == "NextPage";
}

std::string Check(const nlohmann::json& project, const nlohmann::json& shaders = nlohmann::json::object())
{
    std::string error;
    // On every call, a pass must leave the error empty and a failure must fill it.
    const bool kept = ContentRules(Literals()).Check(project, shaders, HasMethod, error);
    EXPECT_EQ(kept, error.empty()) << error;
    return error;
}
} // namespace

TEST(ContentRules, AProjectKeepingEveryRulePasses)
{
    // Only the real sprite shader is supplied here, and an empty project passes as well.
    EXPECT_EQ(Check(GoodProject(), {{"Sprite", ReadShader("Sprite.shader")}}), "");
    EXPECT_EQ(Check(nlohmann::json::object()), "");
}

TEST(ContentRules, EachBrokenRuleIsNamedWithItsPlace)
{
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    // The pause panel is the first object of the Game scene; page is the child list of the menu's
    // Page1 object.
    auto pausePanel = [](nlohmann::json& project) -> nlohmann::json& { return project["scenes"][1]["gameObjects"][0]; };
    auto page = [](nlohmann::json& project) -> nlohmann::json&
    { return project["scenes"][0]["gameObjects"][3]["children"]; };
    const Case cases[] = {
        {"menu not first", [](nlohmann::json& p) { std::swap(p["scenes"][0], p["scenes"][1]); },
         "'Menu' must be the first scene"},
        {"no low scene", [](nlohmann::json& p) { p["scenes"].erase(2); }, "a scene 'GameLow'"},
        {"pause locks input",
         [&](nlohmann::json& p) { pausePanel(p)["components"][0]["fields"]["lockInput"][2] = true; },
         "scene 'Game': object 'PausePanel': \"lockInput\"[2] is set"},
        {"pause slides in",
         [&](nlohmann::json& p) {
             // The pause panel's Bring in transition must take no time; IntroPanel's 0.5 s
             // duration is not held to this.
             pausePanel(p)["components"][0]["fields"]["transitions"]["transitions"][0]["elementParams"][0]["duration"] =
                 0.3;
         },
         "transition 'Bring in' element 0 has a duration of 0.3"},
        {"result waits",
         [&](nlohmann::json& p)
         {
             // Once renamed ResultPanel, the panel is refused for a delay, and the message uses
             // the new name.
             pausePanel(p)["name"] = "ResultPanel";
             pausePanel(p)["components"][0]["fields"]["transitions"]["transitions"][0]["elementParams"][0]["delay"] = 1;
         },
         "object 'ResultPanel'"},
        {"aim under pause button",
         [](nlohmann::json& p) {
             // With each box centred on its position, the aim plane's height of 18 at y -1 reaches
             // up to 8. The pause button's 1.6 at y 9 spans 8.2 to 9.8, and the plane's x span of
             // -15 to 15 already covers it. Raising the height to 20 lifts the top to 9, over the
             // button.
             p["scenes"][1]["gameObjects"][2]["components"][0]["fields"]["m_Size"] = {30, 20, 1};
         },
         "object 'AimPlane': its aim collider (layer 12) lies under the control 'PauseButton'"},
        {"pause button waits",
         [&](nlohmann::json& p) { pausePanel(p)["children"][0]["components"][0]["fields"]["invokeDelay"] = 0.1; },
         "object 'Resume': \"invokeDelay\" is 0.1 s"},
        {"pause button eases",
         [&](nlohmann::json& p)
         {
             // The button's transitions are nested one level deeper; its From Active element must
             // also have no duration.
             pausePanel(p)["children"][0]["components"][0]["fields"]["transitions"][0]["transitions"][0]
                          ["elementParams"][0]["duration"] = 0.2;
         },
         "object 'Resume': transition 'From Active' element 0 has a duration of 0.2"},
        {"unbatched level button",
         [&](nlohmann::json& p) { page(p)[1]["components"][0]["fields"]["m_Managed"] = false; },
         "object 'Level01': a level button must be a batched sprite"},
        {"names out of level order", [&](nlohmann::json& p) { page(p)[0]["name"] = "Level00"; },
         "the level button 'Level01' sorts after 'Level00' by name but not by \"indexInWorld\""},
        {"two state toggle",
         [](nlohmann::json& p)
         { p["scenes"][0]["gameObjects"][1]["components"][0]["fields"]["stateAnimations"].erase(2); },
         "\"soundToggle\": the toggle's state animations must be named [\"On\",\"Off\",\"Disabled\"]"},
        {"toggle missing",
         [](nlohmann::json& p)
         { p["scenes"][0]["gameObjects"][0]["components"][0]["fields"]["soundToggle"] = "@nothing"; },
         "\"soundToggle\" names no component"},
        {"short animation", [](nlohmann::json& p) { p["sharedAssets"][0]["fields"]["animation"]["layouts"].erase(1); },
         "content.sharedAssets[0].fields.animation: the sprite animation 'Blink' has 2 source ids for 1 layouts"},
        {"missing receiver",
         [&](nlohmann::json& p) { page(p)[0]["components"][0]["fields"]["receiverMethod"] = "NextPag"; },
         "\"receiverMethod\" 'NextPag' is no method of MenuController"},
        {"receiver not a script",
         [&](nlohmann::json& p) { page(p)[0]["components"][0]["fields"]["receiverScript"] = "@batch"; },
         "\"receiverScript\" names no script component"},
        {"weak spot alone",
         [](nlohmann::json& p)
         {
             // Unlike Spotted, the Odd prefab has no Target component for its Spot child to belong
             // to.
             p["prefabs"]["Odd"] = {
                 {"name", "Odd"}, {"children", {{{"name", "Spot"}, {"components", {{{"script", "TargetWeakSpot"}}}}}}}};
         },
         "prefab 'Odd': object 'Spot': a weak spot on no target or walker"},
        {"switch alone",
         [](nlohmann::json& p)
         {
             // An empty platform reference leaves the switch nothing to move.
             p["prefabs"]["Lever"] = {{"name", "Lever"},
                                      {"components", {{{"script", "ToggleSwitch"}, {"fields", {{"platform", ""}}}}}}};
         },
         "prefab 'Lever': object 'Lever': a switch with no platform to move"},
        {"walker without end",
         [](nlohmann::json& p) {
             // A WalkingTarget on its own, with no end marker object.
             p["prefabs"]["Walker"] = {{"name", "Walker"}, {"components", {{{"script", "WalkingTarget"}}}}};
         },
         "a walker with no end marker"},
    };
    for (const Case& c : cases)
    {
        nlohmann::json project = GoodProject();
        // Each case starts from its own copy, so changes never pile up.
        c.change(project);
        const std::string error = Check(project);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ContentRules, TheSpriteShaderMultipliesTextureVertexAndMaterialColour)
{
    // The real Sprite.shader must pass; each case then rewrites one phrase of its text.
    const std::string good = ReadShader("Sprite.shader");
    std::string reason;
    EXPECT_TRUE(ShaderMultipliesTextureVertexAndMaterialColor(good, reason)) << reason;
    struct Case
    {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"combine previous * constant", "combine previous", "lacks the colour property"},
        {"constantColor [_Color] combine previous * constant", "constantColor (1,1,1,1) combine previous * constant",
         "lacks the colour property"},
        {"combine texture * primary", "combine texture", "lacks the vertex colour"},
        {"Bind \"Color\", color", "", "bind the mesh colour"},
        {"Lighting Off", "Lighting On", "bind the mesh colour"},
        {"combine texture * primary", "combine texture + primary", "does more than replace or multiply"},
    };
    for (const Case& c : cases)
    {
        std::string text = good;
        // Only the first occurrence of the from text is replaced.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        EXPECT_FALSE(ShaderMultipliesTextureVertexAndMaterialColor(text, reason)) << c.to;
        EXPECT_NE(reason.find(c.message), std::string::npos) << c.to << ": " << reason;
        // Through the rules: only the shader named as the sprite shader is held to it.
        EXPECT_NE(Check(nlohmann::json::object(), {{"Sprite", text}}).find("shader 'Sprite'"), std::string::npos);
    }
    // Renaming the shader and dropping the vertex colour would break the rule, but with the shader
    // under the name Other the check does not apply.
    std::string other = good;
    other.replace(other.find("Sprites/Tinted"), 14, "Other/Shader");
    other.replace(other.find("combine texture * primary"), 25, "combine texture");
    EXPECT_EQ(Check(nlohmann::json::object(), {{"Other", other}}), "");
}

TEST(ContentRules, EveryLevelObjectAndShotIsAPrefabWhereTheLevelLoaderLooks)
{
    GameContent content;
    // In this test Harbor, not Meadow, is the folder that counts for world 1.
    content.literals = Literals();
    GeneratedLevel level;
    level.name = "p1w2l01";
    level.world = 1;
    // The ShotList entry names its shots through count together with shot0 and shot1; the other
    // entries name object prefabs.
    level.fileText = R"([ { "name": "ShotList", "count": 2, "shot0": "Shots/Plain", "shot1": "Shots/Spread" },
                          { "name": "Wall", "x": 0 }, { "name": "Target", "x": 1 } ])";
    content.levels.push_back(level);
    // Names match regardless of case: target covers Target and SHOTS/SPREAD covers Shots/Spread.
    // An object may be found in its world's folder or without a folder.
    const std::set<std::string> complete = {"Harbor/Wall", "target", "Shots/Plain", "SHOTS/SPREAD"};
    std::string error;
    EXPECT_TRUE(CheckLevelPrefabs(content, complete, error)) << error;
    struct Case
    {
        const char* missing;
        const char* message;
    };
    const Case cases[] = {
        {"Harbor/Wall", "level p1w2l01: 'Wall' is a prefab resource neither as 'Harbor/Wall' nor as 'Wall'"},
        {"target", "'Target'"},
        {"SHOTS/SPREAD", "the shot prefab 'Shots/Spread' is no prefab resource"},
    };
    for (const Case& c : cases)
    {
        std::set<std::string> prefabs = complete;
        prefabs.erase(c.missing);
        EXPECT_FALSE(CheckLevelPrefabs(content, prefabs, error)) << c.missing;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A prefab in another world's folder does not count.
    std::set<std::string> elsewhere = complete;
    elsewhere.erase("Harbor/Wall");
    // Meadow/Wall sits in another world's folder, so Wall is found under neither name.
    elsewhere.insert("Meadow/Wall");
    EXPECT_FALSE(CheckLevelPrefabs(content, elsewhere, error));
}
