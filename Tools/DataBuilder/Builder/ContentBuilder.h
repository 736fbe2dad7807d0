#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DataBuilder;
class GameContentAssets;
class ScriptHost;

// Turns the project's content description (JSON) into the files of a data folder, through a DataBuilder:
// "mainData" (the global settings managers at path IDs slot + 1, then scene 0), "level<i-1>" for scene i,
// "sharedassets<i>.assets" (its PreloadData at path ID 1, then the level's assets) and the built-in resources
// file at its fixed local IDs. The description:
//   "managers":     { "<manager class>": { stored fields } }        every other global manager gets defaults
//   "scenes":       [ { "name": "<scene path>", "managers": { "<level manager class>": { stored fields } },
//                       "gameObjects": [ <game object> ], "objects": [ <object> ] } ]
//   "sharedAssets": [ { "level": <index>, <object> } ]
//   "resources":    { "<resource path>": "@key" }                    the resource manager's container
//   "images":       { "<path>": <image description> }                PNG images drawn by ImageGenerator
//   "dataFiles":    { "<path in the data folder>": "<image path>" }  images the player reads as plain files
//   "prefabs":      { "<resource path>": <game object> }             game objects in the resources file
//   "game":         "<folder>"                                       the game's generated content
// An <object> is { "class": name, "key": name, "pathID": id, "fields": { stored fields } }; a Texture2D object
// may name its pixels with "image": "<path>" (a described image, else a PNG file below the content folder),
// "format" (a TextureBuilder format, default "RGBA32") and "mipMaps" (default true); a Mesh object may be a
// "primitive" ("cube", "sphere", "plane": MeshBuilder) stored with "compression" 0 (plain, default) to 3. A
// <game object> is
// { "key", "name", "fields", "transform": { stored fields }, "components": [ <object> ], "children": [ ... ] }:
// the component list, the components' game object and the transform hierarchy are filled in. Built-in
// resources are referred to as "@builtin:<class>:<name>". A script component is { "script": "Namespace.Class",
// "key", "fields": { engine fields and the script's serialized fields } }: its script asset ("@script:<class>")
// is added to "mainData" once and listed by the scripting manager, whose "m_AssemblyNames" say where classes are
// looked for; script components need a script host (SetScriptHost). An <object> may carry a "sound" recipe
// (SoundGenerator.h): the generated sound file becomes its "m_AudioData" (audio clips). Prefabs are written to
// the resources file ("resources.assets"), which the player reads only when a resource is loaded. "game" names a
// recipe folder below the content folder: its generated content is added as GameContentAssets.h describes, and the
// game's content rules (ContentRules.h) are checked on the description.
class ContentBuilder
{
public:
    explicit ContentBuilder(DataBuilder& builder);
    ~ContentBuilder();

    // Where image paths of the content are read from, and where the described images are written as PNG files
    // (empty: kept in memory only).
    void SetImageFolders(const std::string& contentFolder, const std::string& generatedFolder);

    // False with a message naming the faulty entry.
    bool Build(const nlohmann::json& project, std::string& error);
    // Writes the "dataFiles" of the last Build into the data folder; false with a message.
    bool WriteDataFiles(const std::string& dataFolder, std::string& error);
    // Writes the icon of the last Build's game content as a PNG file; true without writing when there is none.
    // False with a message.
    bool WriteGameIcon(const std::string& path, std::string& error) const;
    // Writes the leaderboards' titles of the last Build's game content as a JSON object (id: title), from which the
    // desktop's game service titles its boards; true without writing when there is no game content. False with a
    // message.
    bool WriteLeaderboardTitles(const std::string& path, std::string& error) const;
    // Lets the builder write script components: the host is started over dataFolder's Managed/ at the first one.
    void SetScriptHost(ScriptHost* host, const std::string& dataFolder);

    // Turns the content description into the game's own: its "gameScenes" (the menu first) in place of the
    // demo's "scenes", without the shared assets that belong to a demo scene ("level"). False with a message when
    // there are no game scenes.
    static bool SelectGameScenes(nlohmann::json& project, std::string& error);

    // Objects and arrays within each other, at most: copies of a description recurse, so a deeper one is refused
    // (by Build and SelectGameScenes) before anything copies it. Game object hierarchies are walked without
    // recursion; each level of one takes two levels of nesting.
    static constexpr size_t kMaxNesting = 1000;
    // False, with the reason in error, for a description nested deeper than kMaxNesting.
    static bool CheckNesting(const nlohmann::json& description, std::string& error);

    // The built-in resources file alone: every entry of the engine's table as an object of its class, named
    // after the resource where the class stores a name.
    bool AddBuiltinResources();

    static const char* const kBuiltinResourcesFile;       // as files refer to it
    static const char* const kBuiltinResourcesOutputPath; // inside the data folder

private:
    bool AddGlobalManagers(const nlohmann::json& project);
    bool AddScene(int index, const nlohmann::json& scene);
    // A prefab's game objects are stored inactive, so that the prefab itself never takes part in a scene; its
    // clones are made active.
    bool AddGameObject(const std::string& file, const nlohmann::json& description, const std::string& key,
                       const std::string& fatherKey, bool prefab = false);
    bool AddOneGameObject(const std::string& file, const nlohmann::json& description, const std::string& key,
                          const std::string& fatherKey, bool prefab, std::vector<std::string>& childKeys);
    bool AddPlainObject(const std::string& file, const nlohmann::json& description, const std::string& defaultKey);
    bool AddGeneratedSound(const nlohmann::json& recipe, nlohmann::json& fields);
    bool AddSharedAssets(const nlohmann::json& project);
    bool AddGameContent(nlohmann::json& project);
    bool CheckGameRules(const nlohmann::json& project);
    bool ListPrefabs(nlohmann::json& project);
    bool AddPrefabs(const nlohmann::json& project);
    bool AddImages(const nlohmann::json& project);
    bool AddPrimitiveMesh(const std::string& file, const nlohmann::json& description, const std::string& key,
                          int pathID);
    // A line of text laid out with a grid font described earlier in the project.
    bool AddTextMesh(const std::string& file, const nlohmann::json& description, const std::string& key, int pathID);
    // The PNG bytes of a described image, else of a PNG file below the content folder.
    bool ReadImagePNG(const std::string& path, std::vector<uint8_t>& png);
    bool AddDataFiles(const nlohmann::json& project);
    // The stored fields of a Texture2D description that names an image.
    bool MakeTextureFields(const nlohmann::json& description, nlohmann::json& fields);
    bool AddBuiltinTexturePixels(nlohmann::json& fields);
    bool AddBuiltinFontFields(int classID, nlohmann::json& fields);
    static const char* BuiltinPrimitiveMesh(const std::string& resourceName);
    bool AddComponent(const std::string& file, const nlohmann::json& component, const std::string& key);
    bool EnsureScriptAsset(const std::string& scriptClass);
    bool StartScriptHost();
    bool Fail(const std::string& message);

    DataBuilder& m_Builder;
    std::string m_ContentFolder;
    std::string m_GeneratedImageFolder;
    std::map<std::string, std::vector<uint8_t>> m_Images;    // described images by path, as PNG bytes
    std::map<std::string, std::vector<uint8_t>> m_DataFiles; // by path inside the data folder
    ScriptHost* m_Scripts = nullptr;
    std::unique_ptr<GameContentAssets> m_GameContent; // set when the project has "game"
    std::map<std::string, std::string> m_PrefabKeys;  // resource path -> key of the prefab's root
    std::string m_DataFolder;
    std::string m_Error;
    int m_GeneratedKeys = 0;
};

// The file a scene index lives in: "mainData" for 0, "level<index-1>" after.
std::string LevelFileName(int index);
std::string SharedAssetsFileName(int index);
