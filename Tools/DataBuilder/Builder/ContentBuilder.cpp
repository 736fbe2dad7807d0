/*
 * Builds the game's data files from a JSON content description by driving a DataBuilder. Global
 * managers go into "mainData" and each scene into its level file. Prefabs and game assets go into
 * the game's resources file, shared assets into per-level "sharedassets" files, and placeholders
 * into the built-in resources file. Build runs the steps in a fixed order on a copy of the
 * description and stops at the first failure; each step reports through Fail, which keeps the
 * message in m_Error. Objects refer to each other with "@key" strings, so keys are chosen, or
 * generated from the m_GeneratedKeys counter, before the objects that name them exist. Images,
 * sounds, primitive and text meshes and compressed clips become object fields on the way, and data
 * files are collected for WriteDataFiles.
 */
#include "Tools/DataBuilder/Builder/ContentBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/DataBuilder/Builder/BuiltinFont.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"
#include "Tools/DataBuilder/Builder/ClipBuilder.h"
#include "Tools/DataBuilder/Builder/ContentRules.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/GameContentAssets.h"
#include "Tools/DataBuilder/Builder/ImageGenerator.h"
#include "Tools/DataBuilder/Builder/MeshBuilder.h"
#include "Tools/DataBuilder/Builder/ScriptHost.h"
#include "Tools/DataBuilder/Builder/SoundGenerator.h"
#include "Tools/DataBuilder/Builder/TextureBuilder.h"
#include "Tools/DataBuilder/Builder/VisibilityEncoder.h"

// AddBuiltinResources registers the built-in resources file under this name, with
// kBuiltinResourcesOutputPath as the second argument.
const char* const ContentBuilder::kBuiltinResourcesFile = "library/oxbel default resources";
const char* const ContentBuilder::kBuiltinResourcesOutputPath = "oxbel default resources";

namespace
{
// The global managers in manager-table order; the one of slot i is stored at path ID i + 1.
const char* const kGlobalManagerClasses[] = {
    "PlayerSettings", "InputManager",          "TagManager",          "AudioManager",     "ScriptMapper",
    "MonoManager",    "RenderManager",         "TimeManager",         "AnimationManager", "DelayedCallManager",
    "PhysicsManager", "BuildSettings",         "NotificationManager", "QualitySettings",  "ResourceManager",
    "NetworkManager", "MasterServerInterface",
};
// Written as the build settings' m_Version when the description gives none.
const char* const kEngineVersion = "3.3.0f4";

// Returns the named member whatever its type, or a shared empty object when it is absent. The
// static keeps the returned reference valid after the call.
const nlohmann::json& FieldsOf(const nlohmann::json& description, const char* name)
{
    static const nlohmann::json kNone = nlohmann::json::object();
    auto found = description.find(name);
    return found == description.end() ? kNone : *found;
}

// Empty both when the member is missing and when it is not a string, so callers treat an empty
// result as not given.
std::string StringOf(const nlohmann::json& description, const char* name)
{
    auto found = description.find(name);
    return found != description.end() && found->is_string() ? found->get<std::string>() : std::string();
}
} // namespace

// Scene 0 is stored in "mainData" and scene n > 0 in "level" followed by n - 1; for example, index
// 3 gives "level2".
std::string LevelFileName(int index)
{
    return index == 0 ? std::string("mainData") : "level" + std::to_string(index - 1);
}

// For example, index 0 gives "sharedassets0.assets".
std::string SharedAssetsFileName(int index)
{
    return "sharedassets" + std::to_string(index) + ".assets";
}

ContentBuilder::ContentBuilder(DataBuilder& builder) : m_Builder(builder) {}
ContentBuilder::~ContentBuilder() = default;

// Returns false so that a step can end with return Fail(...) or with ok || Fail(...).
bool ContentBuilder::Fail(const std::string& message)
{
    m_Error = message;
    return false;
}

// Images, data files and game recipes are read relative to the content folder; when the generated
// folder is not empty, it receives copies of generated images and the game's review images.
void ContentBuilder::SetImageFolders(const std::string& contentFolder, const std::string& generatedFolder)
{
    m_ContentFolder = contentFolder;
    m_GeneratedImageFolder = generatedFolder;
}

// Walks the whole tree with an explicit stack of (value, depth) pairs, with the root at depth 1,
// so a deep description is rejected without recursing. Each element of objects and arrays is
// pushed one level deeper, and scalars end their branch. For example, in {"a":[1]} the array is at
// depth 2 and the 1 at depth 3.
bool ContentBuilder::CheckNesting(const nlohmann::json& description, std::string& error)
{
    std::vector<std::pair<const nlohmann::json*, size_t>> pending{{&description, 1}};
    while (!pending.empty())
    {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaxNesting)
        {
            error = "the content description is nested deeper than " + std::to_string(kMaxNesting) +
                    " levels (objects and arrays within each other), more than the builder takes";
            return false;
        }
        if (value->is_structured())
            for (const nlohmann::json& inner : *value)
                pending.emplace_back(&inner, depth + 1);
    }
    return true;
}

bool ContentBuilder::Build(const nlohmann::json& description, std::string& error)
{
    // The nesting check runs on the caller's description before the copy is made, and it sets
    // error directly.
    if (!CheckNesting(description, error))
        return false;
    // Generated content and prefabs add resources and values to the description: they work on a copy.
    nlohmann::json project = description;
    // A non-object description stops here: Fail stores the message and returns false.
    bool ok = project.is_object() || Fail("the content description must be a JSON object");
    ok = ok && AddGameContent(project);
    // ListPrefabs must precede AddGlobalManagers, which writes the "resources" it adds into the
    // resource manager. It must also precede CheckGameRules, which reads m_PrefabKeys.
    ok = ok && ListPrefabs(project);
    // AddImages comes before AddDataFiles and before any object with an "image", because both find
    // generated images in m_Images.
    ok = ok && AddImages(project);
    ok = ok && AddDataFiles(project);
    // The managers go in before any scene, so that EnsureScriptAsset and StartScriptHost can find
    // the scripting manager's fields.
    ok = ok && AddGlobalManagers(project);
    ok = ok && CheckGameRules(project);
    if (ok)
    {
        const nlohmann::json& scenes = FieldsOf(project, "scenes");
        // Scene i is written to LevelFileName(i), and the loop ends at the first scene that fails.
        for (size_t i = 0; ok && i < scenes.size(); ++i)
            ok = AddScene(static_cast<int>(i), scenes[i]);
    }
    // After the scenes: the first scene shares "mainData" with the script assets that prefabs may add, and its
    // level managers must lead its objects there.
    ok = ok && AddPrefabs(project);
    ok = ok && AddSharedAssets(project);
    ok = ok && AddBuiltinResources();
    // error receives m_Error whether or not a step failed.
    error = m_Error;
    return ok;
}

// Adds one object to "mainData" for each manager class the engine can make, in table order at path
// ID slot + 1; for example, BuildSettings in slot 11 goes to path ID 12. Each object takes the
// description's fields, or an empty object when none are given. A missing "managers" reads as an
// empty object and passes.
bool ContentBuilder::AddGlobalManagers(const nlohmann::json& project)
{
    nlohmann::json managers = FieldsOf(project, "managers");
    if (!managers.is_object())
        return Fail("\"managers\" must be an object of manager class -> fields");

    // The build settings list the scenes; the resource manager holds the resource paths, lower-cased.
    nlohmann::json& build = managers["BuildSettings"];
    // When no levels are given, they default to the scene names in scene order, and a scene
    // without a string name adds an empty entry.
    if (!build.contains("levels"))
    {
        build["levels"] = nlohmann::json::array();
        for (const nlohmann::json& scene : FieldsOf(project, "scenes"))
            build["levels"].push_back(StringOf(scene, "name"));
    }
    if (!build.contains("m_Version"))
        build["m_Version"] = kEngineVersion;
    const nlohmann::json& resources = FieldsOf(project, "resources");
    // Each resource path is lower-cased and paired with its value, so "Prefabs/Ship":
    // "@prefab:Prefabs/Ship" becomes ["prefabs/ship", "@prefab:Prefabs/Ship"]. This replaces any
    // m_Container the description gave.
    if (!resources.empty())
    {
        nlohmann::json container = nlohmann::json::array();
        for (auto item = resources.begin(); item != resources.end(); ++item)
            container.push_back(nlohmann::json::array({ToLowerString(item.key()), item.value()}));
        managers["ResourceManager"]["m_Container"] = container;
    }

    for (int slot = 0; slot < static_cast<int>(std::size(kGlobalManagerClasses)); ++slot)
    {
        const char* className = kGlobalManagerClasses[slot];
        int classID = StringToClassID(className);
        auto fields = managers.find(className);
        // A class the engine lacks is skipped silently, unless the description gave fields for it,
        // which is an error.
        if (classID < 0 || !m_Builder.GetClassTemplate(classID))
        {
            if (fields != managers.end())
                return Fail(std::string("manager ") + className + " is not a class of this engine");
            continue;
        }
        nlohmann::json stored = fields != managers.end() ? *fields : nlohmann::json::object();
        if (!m_Builder.AddObject("mainData", className, classID, stored, slot + 1))
            return Fail(m_Builder.GetError());
    }
    // Once the known managers are in, any key outside the table fails the build.
    for (auto item = managers.begin(); item != managers.end(); ++item)
    {
        bool known = false;
        for (const char* className : kGlobalManagerClasses)
            known = known || item.key() == className;
        if (!known)
            return Fail("\"managers\": '" + item.key() + "' is not a global manager");
    }
    return true;
}

// Adds the level file with its level managers first, then its game objects and plain objects in
// description order. Game objects without a key get a generated one.
bool ContentBuilder::AddScene(int index, const nlohmann::json& scene)
{
    std::string file = LevelFileName(index);
    m_Builder.AddFile(file);
    // Level managers lead the level file; the others are made with their defaults when the level loads.
    nlohmann::json managers = FieldsOf(scene, "managers");
    // Any manager class not derived from LevelGameManager is rejected.
    for (auto item = managers.begin(); item != managers.end(); ++item)
        if (!IsDerivedFromClassID(StringToClassID(item.key()), ClassID(LevelGameManager)))
            return Fail(file + ": '" + item.key() + "' is not a level manager");
    // A "visibility" description is encoded into the Scene's m_PVSData bytes and then removed, so
    // only the encoded form reaches the object.
    if (managers.contains("Scene") && managers["Scene"].contains("visibility"))
    {
        nlohmann::json& sceneFields = managers["Scene"];
        std::vector<uint8_t> bytes;
        std::string error;
        if (!EncodeVisibilityData(sceneFields["visibility"], bytes, error))
            return Fail(file + ": " + error);
        sceneFields["m_PVSData"] = bytes;
        sceneFields.erase("visibility");
    }
    // A fixed order, independent of the description's key order, with empty keys and path ID 0.
    for (const char* className : {"Scene", "RenderSettings", "HaloManager", "LightmapSettings"})
        if (managers.contains(className) && !m_Builder.AddObject(file, "", className, managers[className], 0))
            return Fail(m_Builder.GetError());
    for (const nlohmann::json& gameObject : FieldsOf(scene, "gameObjects"))
    {
        std::string key = StringOf(gameObject, "key");
        // m_GeneratedKeys only grows, so generated keys do not repeat; with the counter at 2, the
        // next key in "level0" is "level0:gameObject3".
        if (key.empty())
            key = file + ":gameObject" + std::to_string(++m_GeneratedKeys);
        if (!AddGameObject(file, gameObject, key, std::string()))
            return false;
    }
    for (const nlohmann::json& object : FieldsOf(scene, "objects"))
        if (!AddPlainObject(file, object, std::string()))
            return false;
    return true;
}

// Dispatches on the description's special members. "primitive" and "text" build a mesh object and
// skip everything else. "image", "sound" and an AnimationClip's compression rewrite the fields
// before the object is added. The key falls back to defaultKey and the path ID to 0.
bool ContentBuilder::AddPlainObject(const std::string& file, const nlohmann::json& description,
                                    const std::string& defaultKey)
{
    std::string className = StringOf(description, "class");
    std::string key = StringOf(description, "key");
    if (key.empty())
        key = defaultKey;
    int pathID = description.contains("pathID") ? description["pathID"].get<int>() : 0;
    nlohmann::json fields = FieldsOf(description, "fields");
    if (description.contains("primitive"))
        return AddPrimitiveMesh(file, description, key, pathID);
    if (description.contains("text"))
        return AddTextMesh(file, description, key, pathID);
    if (description.contains("image") && !MakeTextureFields(description, fields))
        return Fail(file + ": object '" + key + "': " + m_Error);
    if (description.contains("sound") && !AddGeneratedSound(description["sound"], fields))
        return Fail(file + ": object '" + key + "': " + m_Error);
    std::string clipError;
    if (className == "AnimationClip" && !CompressClipRotationCurves(fields, clipError))
        return Fail(file + ": object '" + key + "': " + clipError);
    if (!m_Builder.AddObject(file, key, className, fields, pathID))
        return Fail(m_Builder.GetError());
    return true;
}

// Only Mesh objects qualify. The generated mesh is a temporary engine object that AddObjectFrom
// turns into a builder object with the description's fields; the mesh is then destroyed whether or
// not the add succeeded. Compression defaults to 0.
bool ContentBuilder::AddPrimitiveMesh(const std::string& file, const nlohmann::json& description,
                                      const std::string& key, int pathID)
{
    if (StringOf(description, "class") != "Mesh")
        return Fail(file + ": object '" + key + "': only Mesh objects take a \"primitive\"");
    std::string error;
    Mesh* mesh = CreatePrimitiveMesh(StringOf(description, "primitive"), error);
    if (!mesh)
        return Fail(file + ": object '" + key + "': " + error);
    mesh->SetMeshCompression(description.value("compression", 0));
    const bool added = m_Builder.AddObjectFrom(file, key, *mesh, FieldsOf(description, "fields"), pathID);
    DestroySingleObject(mesh);
    // True on success; otherwise the builder's message is stored and false is returned.
    return added || Fail(m_Builder.GetError());
}

bool ContentBuilder::AddTextMesh(const std::string& file, const nlohmann::json& description, const std::string& key,
                                 int pathID)
{
    const std::string where = file + ": object '" + key + "': ";
    const std::string fontReference = StringOf(description, "font");
    // The font must be given as "@" followed by the key of an object already added, with at least
    // one character after the "@", because its fields are read back from the builder.
    const nlohmann::json* fontFields = fontReference.size() > 1 && fontReference[0] == '@'
                                           ? m_Builder.FindObjectFields(fontReference.substr(1))
                                           : nullptr;
    if (StringOf(description, "class") != "Mesh" || !description["text"].is_string() || !fontFields)
        return Fail(where +
                    "a text mesh is a Mesh with a \"text\" and a \"font\" naming a grid font described before it");
    // The layout comes from the engine's own font, set up with the grid fields the description gives.
    Font* font = static_cast<Font*>(Produce(ClassID(Font), 0, nullptr, kCreateObjectDefault));
    font->Reset();
    font->m_AsciiStartOffset = fontFields->value("m_AsciiStartOffset", font->m_AsciiStartOffset);
    font->m_FontCountX = fontFields->value("m_FontCountX", font->m_FontCountX);
    font->m_FontCountY = fontFields->value("m_FontCountY", font->m_FontCountY);
    font->m_Kerning = fontFields->value("m_Kerning", font->m_Kerning);
    font->m_ConvertCase = fontFields->value("m_ConvertCase", font->m_ConvertCase);
    font->m_GridFont = fontFields->value("m_GridFont", font->m_GridFont);
    std::string error;
    Mesh* mesh = nullptr;
    // Non-grid fonts, and grids with fewer than one cell across or down, are refused before
    // DidLoad and the layout see them.
    if (!font->m_GridFont || font->m_FontCountX < 1 || font->m_FontCountY < 1)
        error = "text meshes are laid out with grid fonts only";
    else
    {
        font->DidLoad(kDidLoadCreated);
        mesh = CreateTextMesh(*font, description["text"].get<std::string>(), error);
    }
    // The font is destroyed on both paths; a null mesh means error was set either by the check
    // above or by CreateTextMesh.
    DestroySingleObject(font);
    if (!mesh)
        return Fail(where + error);
    const bool added = m_Builder.AddObjectFrom(file, key, *mesh, FieldsOf(description, "fields"), pathID);
    DestroySingleObject(mesh);
    return added || Fail(m_Builder.GetError());
}

// Each described image is generated into m_Images under its name, and ReadImagePNG looks there
// before the content folder. When a generated-image folder is set, a copy is also written there,
// with the subfolders its name needs; a directory error shows up as the write failing.
bool ContentBuilder::AddImages(const nlohmann::json& project)
{
    const nlohmann::json& images = FieldsOf(project, "images");
    for (auto item = images.begin(); item != images.end(); ++item)
    {
        std::vector<uint8_t>& png = m_Images[item.key()];
        std::string error;
        if (!GenerateImagePNG(item.value(), png, error))
            return Fail("image '" + item.key() + "': " + error);
        if (m_GeneratedImageFolder.empty())
            continue;
        const std::filesystem::path path = std::filesystem::path(m_GeneratedImageFolder) / item.key();
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary);
        if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
            return Fail("cannot write " + path.string());
    }
    return true;
}

// Generated images win over files: a name found in m_Images is returned without touching the disk.
// Otherwise the file is read relative to m_ContentFolder, and a missing file and an empty file
// both leave png empty and fail.
bool ContentBuilder::ReadImagePNG(const std::string& path, std::vector<uint8_t>& png)
{
    if (auto generated = m_Images.find(path); generated != m_Images.end())
    {
        png = generated->second;
        return true;
    }
    std::ifstream in(std::filesystem::path(m_ContentFolder) / path, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !png.empty() || Fail("image '" + path + "' is neither described under \"images\" nor a file of the content");
}

// Each data file maps a path inside the data folder to an image name. The path is normalised
// first, so "a/../../x" becomes "../x" and is refused, as are empty and absolute paths. The image
// bytes are kept in m_DataFiles under the normalised path until WriteDataFiles.
bool ContentBuilder::AddDataFiles(const nlohmann::json& project)
{
    const nlohmann::json& files = FieldsOf(project, "dataFiles");
    for (auto item = files.begin(); item != files.end(); ++item)
    {
        const std::filesystem::path path = std::filesystem::path(item.key()).lexically_normal();
        if (path.empty() || path.is_absolute() || *path.begin() == "..")
            return Fail("data file '" + item.key() + "' must be a path inside the data folder");
        if (!item.value().is_string())
            return Fail("data file '" + item.key() + "' must name an image");
        if (!ReadImagePNG(item.value().get<std::string>(), m_DataFiles[path.string()]))
            return false;
    }
    return true;
}

// Writes each collected file below dataFolder, creating directories as needed; a failed directory
// creation is reported as the write failing.
bool ContentBuilder::WriteDataFiles(const std::string& dataFolder, std::string& error)
{
    for (const auto& [name, bytes] : m_DataFiles)
    {
        const std::filesystem::path path = std::filesystem::path(dataFolder) / name;
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

// Without game content, or when its icon has zero width, there is nothing to write, and that
// counts as success.
bool ContentBuilder::WriteGameIcon(const std::string& path, std::string& error) const
{
    if (!m_GameContent || m_GameContent->GetContent().icon.GetWidth() == 0)
        return true;
    return WriteImagePNG(path, m_GameContent->GetContent().icon, error);
}

// The titles are written as JSON with one-space indentation and a trailing newline; without game
// content this succeeds without writing.
bool ContentBuilder::WriteLeaderboardTitles(const std::string& path, std::string& error) const
{
    if (!m_GameContent)
        return true;
    const nlohmann::json titles(m_GameContent->GetContent().literals.LeaderboardTitles());
    std::ofstream out(path, std::ios::binary);
    if (!(out << titles.dump(1) << '\n'))
        return error = "cannot write " + path, false;
    return true;
}

// The format defaults to "RGBA32" and mip maps to on. The fields made from the PNG are the base,
// and the description's own fields override them key by key, so a given m_Name replaces a
// generated one.
bool ContentBuilder::MakeTextureFields(const nlohmann::json& description, nlohmann::json& fields)
{
    if (StringOf(description, "class") != "Texture2D")
        return Fail("only Texture2D objects take an \"image\"");
    const std::string path = StringOf(description, "image");
    std::vector<uint8_t> png;
    if (!ReadImagePNG(path, png))
        return false;
    const int format = TextureFormatFromDescription(description.value("format", nlohmann::json("RGBA32")));
    nlohmann::json textureFields;
    std::string error;
    if (!MakeTexture2DFieldsFromPNG(png, format, description.value("mipMaps", true), textureFields, error))
        return Fail("image '" + path + "': " + error);
    for (auto item = fields.begin(); item != fields.end(); ++item)
        textureFields[item.key()] = item.value();
    fields = std::move(textureFields);
    return true;
}

// An audio clip's data from a sound recipe: the generated file's bytes, and its type unless the fields give one.
bool ContentBuilder::AddGeneratedSound(const nlohmann::json& recipe, nlohmann::json& fields)
{
    std::vector<unsigned char> bytes;
    int soundType = 0;
    std::string error;
    // soundType comes from the generator and is used only when the fields lack m_Type.
    if (!GenerateSoundFile(recipe, bytes, soundType, error))
        return Fail("sound: " + error);
    fields["m_AudioData"] = bytes;
    if (!fields.contains("m_Type"))
        fields["m_Type"] = soundType;
    return true;
}

bool ContentBuilder::AddGameObject(const std::string& file, const nlohmann::json& description, const std::string& key,
                                   const std::string& fatherKey, bool prefab)
{
    // Parents before their children, depth first, with a stack of its own: hierarchies may be deep.
    struct Pending
    {
        const nlohmann::json* description;
        std::string key;
        std::string fatherKey;
    };
    std::vector<Pending> pending{{&description, key, fatherKey}};
    while (!pending.empty())
    {
        Pending next = std::move(pending.back());
        pending.pop_back();
        std::vector<std::string> childKeys;
        // prefab is passed to every object in the hierarchy, so each one, not only the root, is
        // stored inactive.
        if (!AddOneGameObject(file, *next.description, next.key, next.fatherKey, prefab, childKeys))
            return false;
        std::vector<const nlohmann::json*> children;
        for (const nlohmann::json& child : FieldsOf(*next.description, "children"))
            children.push_back(&child);
        // Children are pushed in reverse so that the first child is popped next, which keeps
        // description order. children[i] pairs with childKeys[i] because both come from the same
        // "children" array.
        for (size_t i = children.size(); i-- > 0;)
            pending.push_back({children[i], childKeys[i], next.key});
    }
    return true;
}

// A game object, its transform (first in the component list) and its other components; the keys of its
// children come back in childKeys.
bool ContentBuilder::AddOneGameObject(const std::string& file, const nlohmann::json& description,
                                      const std::string& key, const std::string& fatherKey, bool prefab,
                                      std::vector<std::string>& childKeys)
{
    // Keys are settled before anything is added, because the game object and transform refer to
    // the transform, components and children by "@key" before those objects exist.
    const std::string transformKey = key + ".Transform";
    for (const nlohmann::json& child : FieldsOf(description, "children"))
    {
        std::string childKey = StringOf(child, "key");
        childKeys.push_back(childKey.empty() ? file + ":gameObject" + std::to_string(++m_GeneratedKeys) : childKey);
    }

    nlohmann::json components = nlohmann::json::array();
    // The transform is always the first component entry, stored as [class ID, "@key"].
    components.push_back(nlohmann::json::array({StringToClassID("Transform"), "@" + transformKey}));
    std::vector<std::pair<nlohmann::json, std::string>> componentEntries;
    for (const nlohmann::json& component : FieldsOf(description, "components"))
    {
        std::string componentKey = StringOf(component, "key");
        if (componentKey.empty())
            componentKey = key + "." + StringOf(component, component.contains("script") ? "script" : "class") +
                           std::to_string(componentEntries.size());
        // A component with "script" is a MonoBehaviour whatever its "class"; an unknown plain
        // class gives a negative ID and is rejected.
        int classID =
            component.contains("script") ? ClassID(MonoBehaviour) : StringToClassID(StringOf(component, "class"));
        if (classID < 0)
            return Fail(file + ": game object '" + key + "': unknown component class '" + StringOf(component, "class") +
                        "'");
        components.push_back(nlohmann::json::array({classID, "@" + componentKey}));
        componentEntries.emplace_back(component, componentKey);
    }

    // The description's "fields" are the base, and m_Component, "name" and, for prefabs,
    // m_IsActive override them.
    nlohmann::json gameObject = FieldsOf(description, "fields");
    gameObject["m_Component"] = components;
    if (description.contains("name"))
        gameObject["m_Name"] = description["name"];
    if (prefab)
        gameObject["m_IsActive"] = false;
    if (!m_Builder.AddObject(file, key, "GameObject", gameObject))
        return Fail(m_Builder.GetError());

    nlohmann::json transform = FieldsOf(description, "transform");
    transform["m_GameObject"] = "@" + key;
    // A root transform has a null m_Father. Children are listed by their transform keys, so a
    // child keyed "wing" appears as "@wing.Transform".
    transform["m_Father"] = fatherKey.empty() ? nlohmann::json() : nlohmann::json("@" + fatherKey + ".Transform");
    transform["m_Children"] = nlohmann::json::array();
    for (const std::string& childKey : childKeys)
        transform["m_Children"].push_back("@" + childKey + ".Transform");
    if (!m_Builder.AddObject(file, transformKey, "Transform", transform))
        return Fail(m_Builder.GetError());

    // Components are added after their game object and transform, and each gets m_GameObject
    // pointing back at its owner, overriding any given value.
    for (auto& [component, componentKey] : componentEntries)
    {
        nlohmann::json entry = component;
        entry["fields"] = FieldsOf(component, "fields");
        entry["fields"]["m_GameObject"] = "@" + key;
        if (!AddComponent(file, entry, componentKey))
            return false;
    }
    return true;
}

// A component without "script" becomes a plain object under the given key. A script component
// first gets its class's script asset, and is then made by the builder with m_Script pointing at
// "@script:" plus the class name.
bool ContentBuilder::AddComponent(const std::string& file, const nlohmann::json& component, const std::string& key)
{
    std::string scriptClass = StringOf(component, "script");
    if (scriptClass.empty())
        return AddPlainObject(file, component, key);
    if (!EnsureScriptAsset(scriptClass))
        return false;
    nlohmann::json fields = component["fields"];
    fields["m_Script"] = "@script:" + scriptClass;
    if (!m_Builder.AddScriptObject(file, key, scriptClass, fields))
        return Fail(m_Builder.GetError());
    return true;
}

// One script asset per class, in "mainData", listed by the scripting manager.
bool ContentBuilder::EnsureScriptAsset(const std::string& scriptClass)
{
    std::string key = "script:" + scriptClass;
    std::string file;
    int pathID = 0;
    // If the asset already exists, neither it nor its listing in the scripting manager is
    // repeated.
    if (m_Builder.FindObject(key, file, pathID))
        return true;
    if (!StartScriptHost())
        return false;
    std::string assembly = m_Scripts->FindAssembly(scriptClass);
    if (assembly.empty())
        return Fail("script class '" + scriptClass + "' is in none of the scripting manager's script assemblies");
    std::string nameSpace, className;
    SplitScriptClassName(scriptClass, nameSpace, className);
    nlohmann::json fields = {
        {"m_Name", className}, {"m_ClassName", className}, {"m_Namespace", nameSpace}, {"m_AssemblyName", assembly}};
    if (!m_Builder.AddObject("mainData", key, "MonoScript", fields))
        return Fail(m_Builder.GetError());
    nlohmann::json* manager = m_Builder.FindObjectFields("MonoManager");
    if (!manager)
        return Fail("script components need the scripting manager in \"managers\"");
    (*manager)["m_Scripts"].push_back("@" + key);
    return true;
}

// Only stores the host; StartScriptHost starts it on the first need for scripts.
void ContentBuilder::SetScriptHost(ScriptHost* host, const std::string& dataFolder)
{
    m_Scripts = host;
    m_DataFolder = dataFolder;
}

// Starts the host only when it is not started yet, loading the assemblies named in the
// MonoManager's m_AssemblyNames; a non-string name is passed as empty. It then registers a
// factory, so the builder makes script components through the host.
bool ContentBuilder::StartScriptHost()
{
    if (!m_Scripts)
        return Fail("script components need the scripting runtime (no script host was given)");
    if (m_Scripts->IsStarted())
        return true;
    nlohmann::json* manager = m_Builder.FindObjectFields("MonoManager");
    std::vector<std::string> assemblies;
    if (manager && manager->contains("m_AssemblyNames"))
        for (const nlohmann::json& name : (*manager)["m_AssemblyNames"])
            assemblies.push_back(name.is_string() ? name.get<std::string>() : std::string());
    std::string error;
    if (!m_Scripts->Start(m_DataFolder, assemblies, error))
        return Fail(error);
    m_Builder.SetScriptComponentFactory([this](const std::string& scriptClass)
                                        { return m_Scripts->MakeScriptComponent(scriptClass); });
    return true;
}

bool ContentBuilder::AddSharedAssets(const nlohmann::json& project)
{
    // Per level: its assets with their keys, in description order. Every scene gets its shared-assets file,
    // which loading the level reads, even when the scene has no assets of its own.
    std::map<int, std::vector<std::pair<nlohmann::json, std::string>>> assetsByLevel;
    for (size_t scene = 0; scene < FieldsOf(project, "scenes").size(); ++scene)
        assetsByLevel[static_cast<int>(scene)];
    for (const nlohmann::json& asset : FieldsOf(project, "sharedAssets"))
    {
        // An asset without "level" belongs to level 0. A level beyond the scene count still gets
        // its own file, because the map entry is created here.
        int level = asset.contains("level") ? asset["level"].get<int>() : 0;
        std::string key = StringOf(asset, "key");
        if (key.empty())
            key = SharedAssetsFileName(level) + ":asset" + std::to_string(++m_GeneratedKeys);
        assetsByLevel[level].emplace_back(asset, key);
    }
    for (auto& [level, assets] : assetsByLevel)
    {
        // The preload list comes first, at path ID 1, and lists every asset of the file.
        std::string file = SharedAssetsFileName(level);
        nlohmann::json preload = {{"m_Assets", nlohmann::json::array()}};
        for (auto& asset : assets)
            preload["m_Assets"].push_back("@" + asset.second);
        // Keyed by file name, for example "sharedassets0.assets:PreloadData"; the assets it lists
        // are added right after it.
        if (!m_Builder.AddObject(file, file + ":PreloadData", "PreloadData", preload, 1))
            return Fail(m_Builder.GetError());
        for (auto& [asset, key] : assets)
            if (!AddPlainObject(file, asset, key))
                return false;
    }
    return true;
}

// Registers the built-in resources file and adds one object at the entry's fileID for each table
// entry the engine can make. These are the built-in font's resources, white textures, shader
// texts, primitive meshes, and materials that point at their shader. Keys are
// "builtin:<class>:<name>", so a material's "@builtin:Shader:<name>" names the shader entry of
// that name.
bool ContentBuilder::AddBuiltinResources()
{
    m_Builder.AddFile(kBuiltinResourcesFile, kBuiltinResourcesOutputPath);
    for (const BuiltinResourceEntry& entry : GetBuiltinResourceTable())
    {
        int classID = StringToClassID(entry.className);
        // A class the engine cannot make yet has no placeholder; its lookups report the missing object. Nor has the
        // default GUI skin, a script object whose script the engine's scripts lack: the GUI draws its own.
        if (classID < 0 || !m_Builder.GetClassTemplate(classID) || classID == kClassIDMonoBehaviour)
            continue;
        nlohmann::json fields = nlohmann::json::object();
        // The built-in font's resources share one name and are told apart by class in
        // AddBuiltinFontFields; only the other textures get white pixels.
        if (entry.name == std::string(kBuiltinFontName))
        {
            if (!AddBuiltinFontFields(classID, fields))
                return false;
        }
        else if (classID == ClassID(Texture2D) && !AddBuiltinTexturePixels(fields))
            return false;
        // m_Name is set after the font and texture fields, so it replaces any name they made.
        if (m_Builder.ClassHasField(classID, "m_Name"))
            fields["m_Name"] = entry.name;
        if (classID == ClassID(Shader))
            fields["m_Script"] = FindBuiltinShaderText(entry.name);
        // Primitive meshes go through AddPrimitiveMesh with the fields gathered so far, under the
        // same "builtin:Mesh:<name>" key the general path would use, and they skip the steps
        // below.
        if (const char* primitive = BuiltinPrimitiveMesh(entry.name); classID == ClassID(Mesh) && primitive)
        {
            nlohmann::json description = {{"class", "Mesh"}, {"primitive", primitive}, {"fields", fields}};
            if (!AddPrimitiveMesh(kBuiltinResourcesFile, description, std::string("builtin:Mesh:") + entry.name,
                                  entry.fileID))
                return false;
            continue;
        }
        if (const std::string shader = FindBuiltinMaterialShader(entry.name);
            classID == ClassID(Material) && !shader.empty())
            fields["m_Shader"] = "@builtin:Shader:" + shader;
        std::string key = std::string("builtin:") + entry.className + ":" + entry.name;
        if (!m_Builder.AddObject(kBuiltinResourcesFile, key, classID, fields, entry.fileID))
            return Fail(m_Builder.GetError());
    }
    return true;
}

// The shape a built-in primitive mesh resource is made of; null for those without a generator.
const char* ContentBuilder::BuiltinPrimitiveMesh(const std::string& resourceName)
{
    static const char* const kMeshes[][2] = {{"Cube.fbx", "cube"},
                                             {"Sphere.fbx", "sphere"},
                                             {"New-Sphere.fbx", "sphere"},
                                             {"Capsule.fbx", "capsule"},
                                             {"New-Capsule.fbx", "capsule"},
                                             {"Cylinder.fbx", "cylinder"},
                                             {"New-Cylinder.fbx", "cylinder"},
                                             {"Plane.fbx", "plane"},
                                             {"New-Plane.fbx", "plane"}};
    for (const auto& mesh : kMeshes)
        if (resourceName == mesh[0])
            return mesh[1];
    return nullptr;
}

// The three resources of the default font: its texture, its material and the font itself.
bool ContentBuilder::AddBuiltinFontFields(int classID, nlohmann::json& fields)
{
    std::string error;
    if (classID == ClassID(Texture2D) && !MakeBuiltinFontTextureFields(fields, error))
        return Fail(error);
    if (classID == ClassID(Material))
        MakeBuiltinFontMaterialFields(fields);
    if (classID == ClassID(Font) && !MakeBuiltinFontFields(fields, error))
        return Fail(error);
    return true;
}

// Built-in textures hold 4x4 opaque white pixels until their pictures are drawn by the content.
bool ContentBuilder::AddBuiltinTexturePixels(nlohmann::json& fields)
{
    // 4 by 4 pixels of 4 bytes each, 64 bytes, every one 255.
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    std::string error;
    if (!MakeTexture2DFields(ImageReference(4, 4, 16, kTexFormatRGBA32, white.data()), kTexFormatRGBA32, false, fields,
                             error))
        return Fail("built-in texture: " + error);
    return true;
}

// Turns a description into a game build. "gameScenes" replaces "scenes" and must be a non-empty
// array. Only shared assets without a "level" are kept, together with any entry that is not an
// object; AddSharedAssets then places them in level 0. A non-array "sharedAssets" becomes an empty
// array.
bool ContentBuilder::SelectGameScenes(nlohmann::json& project, std::string& error)
{
    if (!CheckNesting(project, error))
        return false;
    if (!project.is_object() || !project.contains("gameScenes") || !project["gameScenes"].is_array() ||
        project["gameScenes"].empty())
        return error = "the content describes no \"gameScenes\"", false;
    project["scenes"] = project["gameScenes"];
    project.erase("gameScenes");
    nlohmann::json shared = nlohmann::json::array();
    if (project.contains("sharedAssets") && project["sharedAssets"].is_array())
        for (const nlohmann::json& asset : project["sharedAssets"])
            if (!asset.is_object() || !asset.contains("level"))
                shared.push_back(asset);
    project["sharedAssets"] = shared;
    return true;
}

// Runs only when "game" is present. The named folder, relative to m_ContentFolder, is generated
// into m_GameContent and merged into the project. Its review images go to the generated-image
// folder's "Game" subfolder when that folder is set.
bool ContentBuilder::AddGameContent(nlohmann::json& project)
{
    if (!project.contains("game"))
        return true;
    const std::string folder = StringOf(project, "game");
    if (folder.empty())
        return Fail("\"game\" must name the folder of the game's recipes");
    m_GameContent = std::make_unique<GameContentAssets>();
    const std::string review = m_GeneratedImageFolder.empty() ? std::string() : m_GeneratedImageFolder + "/Game";
    std::string error;
    if (!m_GameContent->Generate((std::filesystem::path(m_ContentFolder) / folder).string(), review, error) ||
        !m_GameContent->AddToProject(m_Builder, project, error))
        return Fail("game content (\"" + folder + "\" is read below the content folder, \"" + m_ContentFolder +
                    "\"): " + error);
    return true;
}

// Runs only with game content. The game's shaders are passed to the rules by name, and without a
// script host hasMethod stays empty.
bool ContentBuilder::CheckGameRules(const nlohmann::json& project)
{
    if (!m_GameContent)
        return true;
    nlohmann::json shaders = nlohmann::json::object();
    for (const GameContent::NamedText& shader : m_GameContent->GetContent().shaders)
        shaders[shader.name] = shader.text;
    // Receiver methods are looked up in the script assemblies when a script host is there to load them.
    ContentRules::MethodLookup hasMethod;
    if (m_Scripts)
        hasMethod = [this](const std::string& script, const std::string& method)
        { return StartScriptHost() && m_Scripts->HasMethod(script, method); };
    std::string error;
    if (!ContentRules(m_GameContent->GetContent().literals).Check(project, shaders, hasMethod, error))
        return Fail("content rule: " + error);
    // Once the game's prefabs are part of the content, every level must find its objects among them.
    std::set<std::string> prefabPaths;
    for (const auto& [path, key] : m_PrefabKeys)
        prefabPaths.insert(path);
    if (!prefabPaths.empty() && !CheckLevelPrefabs(m_GameContent->GetContent(), prefabPaths, error))
        return Fail("content rule: " + error);
    return true;
}

// Prefab roots get their keys and resource paths before the resource manager is written.
bool ContentBuilder::ListPrefabs(nlohmann::json& project)
{
    // A missing "prefabs" reads as an empty object and passes. The default key is "prefab:" plus
    // the resource path, so "Ship" gives "prefab:Ship", and the resource entry maps the path to
    // "@" plus that key, replacing any entry the description had.
    const nlohmann::json& prefabs = FieldsOf(project, "prefabs");
    if (!prefabs.is_object())
        return Fail("\"prefabs\" must map resource paths to game objects");
    for (auto item = prefabs.begin(); item != prefabs.end(); ++item)
    {
        std::string key = StringOf(item.value(), "key");
        if (key.empty())
            key = "prefab:" + item.key();
        m_PrefabKeys[item.key()] = key;
        project["resources"][item.key()] = "@" + key;
    }
    return true;
}

bool ContentBuilder::AddPrefabs(const nlohmann::json& project)
{
    // The game's own assets (materials of its atlases and backdrops) live with its generated content in the
    // resources file: loaded when a prefab or scene refers to them, never preloaded with the first level.
    if (m_GameContent)
        for (const nlohmann::json& asset : FieldsOf(project, "gameAssets"))
            if (!AddPlainObject(GameContentAssets::kResourcesFile, asset, StringOf(asset, "key")))
                return false;
    // Each prefab hierarchy goes into the game's resources file as inactive game objects, under
    // the root key that ListPrefabs chose.
    const nlohmann::json& prefabs = FieldsOf(project, "prefabs");
    for (auto item = prefabs.begin(); item != prefabs.end(); ++item)
        if (!AddGameObject(GameContentAssets::kResourcesFile, item.value(), m_PrefabKeys[item.key()], std::string(),
                           true))
            return Fail("prefab '" + item.key() + "': " + m_Error);
    return true;
}
