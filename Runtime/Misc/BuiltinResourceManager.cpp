// Maps built-in engine resources, identified by name and class, to objects in the built-in
// resource file. The log file name is defined before the includes and tags the error report in
// GetResource. A fixed table gives each resource a file ID, a name and a class name.
// InitializeResources turns every row into a record holding the class ID and the instance ID that
// the persistent manager gives that path and file ID, then sorts the records by name and class for
// binary search. GetResource returns the in-memory or loaded object when it derives from the
// requested class and logs an error otherwise. GetOptionalResource returns null quietly for
// objects that are neither loaded nor available.
#define OXBEL_LOG_FILE "Runtime/Misc/ResourceManager"
#include "Runtime/Misc/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

// The file whose file IDs the table refers to; every record's instance ID is derived from this
// path and the row's file ID.
const char* const BuiltinResourceManager::kResourcePath = "Library/oxbel default resources";

namespace
{
bool ResourceLess(const char* nameA, int classA, const char* nameB, int classB)
{
    // Orders by byte-wise name, then by class ID. Rows that share a name, such as Arial.ttf as
    // Texture2D, Material and Font, therefore sit together and are told apart only by class.
    int order = strcmp(nameA, nameB);
    return order != 0 ? order < 0 : classA < classB;
}

// Shaders the engine needs before the table is filled.
bool IsAvailableBeforeInitialization(const std::string& name)
{
    return name == "Internal-Halo.shader" || name == "Internal-GUITexture.shader";
}
} // namespace

const std::vector<BuiltinResourceEntry>& GetBuiltinResourceTable()
{
    // A function-local static is built on first call, so the table is ready whenever
    // InitializeResources first asks for it. Rows are grouped by class, not sorted by file ID or
    // name; the order FindRecord needs comes from the sort in InitializeResources.
    static const std::vector<BuiltinResourceEntry> table = {
        {1, "Normal-DiffuseFast.shader", "Shader"},
        {2, "Normal-Bumped.shader", "Shader"},
        {3, "Normal-Glossy.shader", "Shader"},
        {4, "Normal-BumpSpec.shader", "Shader"},
        {5, "Normal-DiffuseDetail.shader", "Shader"},
        {6, "Normal-VertexLit.shader", "Shader"},
        {7, "Normal-Diffuse.shader", "Shader"},
        {8, "Normal-Parallax.shader", "Shader"},
        {9, "Normal-ParallaxSpec.shader", "Shader"},
        {10, "Illumin-Diffuse.shader", "Shader"},
        {11, "Illumin-Bumped.shader", "Shader"},
        {12, "Illumin-Glossy.shader", "Shader"},
        {13, "Illumin-BumpSpec.shader", "Shader"},
        {14, "Illumin-VertexLit.shader", "Shader"},
        {15, "Illumin-Parallax.shader", "Shader"},
        {16, "Illumin-ParallaxSpec.shader", "Shader"},
        {20, "Reflect-Diffuse.shader", "Shader"},
        {21, "Reflect-Bumped.shader", "Shader"},
        {22, "Reflect-Glossy.shader", "Shader"},
        {23, "Reflect-BumpSpec.shader", "Shader"},
        {24, "Reflect-VertexLit.shader", "Shader"},
        {25, "Reflect-BumpNolight.shader", "Shader"},
        {26, "Reflect-BumpVertexLit.shader", "Shader"},
        {27, "Reflect-Parallax.shader", "Shader"},
        {28, "Reflect-ParallaxSpec.shader", "Shader"},
        {30, "Alpha-Diffuse.shader", "Shader"},
        {31, "Alpha-Bumped.shader", "Shader"},
        {32, "Alpha-Glossy.shader", "Shader"},
        {33, "Alpha-BumpSpec.shader", "Shader"},
        {34, "Alpha-VertexLit.shader", "Shader"},
        {35, "Alpha-Parallax.shader", "Shader"},
        {36, "Alpha-ParallaxSpec.shader", "Shader"},
        {50, "AlphaTest-VertexLit.shader", "Shader"},
        {51, "AlphaTest-Diffuse.shader", "Shader"},
        {52, "AlphaTest-Bumped.shader", "Shader"},
        {53, "AlphaTest-Glossy.shader", "Shader"},
        {54, "AlphaTest-BumpSpec.shader", "Shader"},
        {60, "Shadow-ScreenBlur.shader", "Shader"},
        {61, "Camera-DepthTexture.shader", "Shader"},
        {62, "Camera-DepthNormalTexture.shader", "Shader"},
        {63, "Internal-PrePassLighting.shader", "Shader"},
        {64, "Internal-PrePassCollectShadows.shader", "Shader"},
        {65, "Internal-CombineDepthNormals.shader", "Shader"},
        {66, "Internal-BlitCopy.shader", "Shader"},
        {100, "Decal.shader", "Shader"},
        {101, "Flare.shader", "Shader"},
        {102, "Internal-Flare.shader", "Shader"},
        {103, "skybox cubed.shader", "Shader"},
        {104, "skybox.shader", "Shader"},
        {105, "Internal-Halo.shader", "Shader"},
        {200, "Particle Add.shader", "Shader"},
        {201, "Particle AddMultiply.shader", "Shader"},
        {202, "Particle AddSmooth.shader", "Shader"},
        {203, "Particle Alpha Blend.shader", "Shader"},
        {205, "Particle Multiply.shader", "Shader"},
        {206, "Particle MultiplyDouble.shader", "Shader"},
        {207, "Particle Premultiply Blend.shader", "Shader"},
        {208, "Particle VertexLit Blended.shader", "Shader"},
        {9000, "Internal-GUITextureClip.shader", "Shader"},
        {9001, "Internal-GUITextureClipText.shader", "Shader"},
        {9002, "Internal-GUITexture.shader", "Shader"},
        {9003, "Internal-GUITextureBlit.shader", "Shader"},
        {10101, "Font.shader", "Shader"},
        {10001, "Soft.psd", "Texture2D"},
        {10103, "Arial.ttf", "Texture2D"},
        {10300, "Default-Particle.psd", "Texture2D"},
        {10401, "EscToExit_back.png", "Texture2D"},
        {10402, "EscToExit_text.png", "Texture2D"},
        {11001, "GameSkin/box.png", "Texture2D"},
        {11002, "GameSkin/button active.png", "Texture2D"},
        {11003, "GameSkin/button hover.png", "Texture2D"},
        {11004, "GameSkin/button on hover.png", "Texture2D"},
        {11005, "GameSkin/button on.png", "Texture2D"},
        {11006, "GameSkin/button.png", "Texture2D"},
        {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
        {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
        {11009, "GameSkin/horizontalslider.png", "Texture2D"},
        {11010, "GameSkin/slider thumb active.png", "Texture2D"},
        {11011, "GameSkin/slider thumb.png", "Texture2D"},
        {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
        {11013, "GameSkin/toggle active.png", "Texture2D"},
        {11014, "GameSkin/toggle hover.png", "Texture2D"},
        {11015, "GameSkin/toggle on hover.png", "Texture2D"},
        {11016, "GameSkin/toggle on.png", "Texture2D"},
        {11017, "GameSkin/toggle on active.png", "Texture2D"},
        {11018, "GameSkin/toggle.png", "Texture2D"},
        {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
        {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
        {11021, "GameSkin/verticalslider.png", "Texture2D"},
        {11022, "GameSkin/window on.png", "Texture2D"},
        {11023, "GameSkin/window.png", "Texture2D"},
        {11024, "GameSkin/textfield.png", "Texture2D"},
        {11025, "GameSkin/textfield on.png", "Texture2D"},
        {11026, "GameSkin/textfield hover.png", "Texture2D"},
        {10100, "Arial.ttf", "Material"},
        {10301, "Default-Particle.mat", "Material"},
        {10302, "Default-Diffuse.mat", "Material"},
        {10102, "Arial.ttf", "Font"},
        {10200, "Sphere.fbx", "Mesh"},
        {10202, "Cube.fbx", "Mesh"},
        {10203, "Cylinder.fbx", "Mesh"},
        {10204, "Plane.fbx", "Mesh"},
        {10205, "Capsule.fbx", "Mesh"},
        {10206, "New-Cylinder.fbx", "Mesh"},
        {10207, "New-Sphere.fbx", "Mesh"},
        {10208, "New-Capsule.fbx", "Mesh"},
        {10209, "New-Plane.fbx", "Mesh"},
        {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
        {12000, "Terrain", "MonoScript"},
        {12001, "GUISkin", "MonoScript"},
        {13003, "GraphBehaviour", "MonoScript"},
        {13004, "TriggerDummy", "MonoScript"},
    };
    return table;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // Constructed on first use and kept until program exit; it is the instance that
    // InitializeBuiltinResources fills.
    static BuiltinResourceManager manager;
    return manager;
}

void InitializeBuiltinResources()
{
    // The table maps names to instance IDs of the persistent manager's files; without one there is nothing to map.
    if (GetPersistentManagerPtr())
        GetBuiltinResourceManager().InitializeResources();
}

void BuiltinResourceManager::RegisterResource(int fileID, const char* name, const char* className)
{
    Resource resource;
    // Points at a string literal in the static table, so the pointer outlives the record.
    resource.name = name;
    resource.classID = StringToClassID(className);
    resource.fileID = fileID;
    // Only the instance ID is stored here; GetResource resolves or loads the object from it later.
    resource.instanceID = GetPersistentManager().InstanceIDForPathAndFileID(m_ResourcePath, fileID);
    m_Resources.push_back(resource);
}

void BuiltinResourceManager::RegisterShader(int fileID, const char* name, const char*)
{
    // Registers the entry under the fixed class name Shader, ignoring the row's own class string.
    RegisterResource(fileID, name, "Shader");
}

void BuiltinResourceManager::InitializeResources()
{
    // A second start-up (tests, a new persistent manager) starts from an empty table instead of doubling it.
    m_Resources.clear();
    m_ResourcePath = kResourcePath;
    m_IsReady = true;
    for (const BuiltinResourceEntry& entry : GetBuiltinResourceTable())
    {
        if (strcmp(entry.className, "Shader") == 0)
            RegisterShader(entry.fileID, entry.name, entry.name);
        else
            RegisterResource(entry.fileID, entry.name, entry.className);
    }
    // This sort gives FindRecord's lower_bound the order it requires. Records added elsewhere
    // without sorting again could be missed by lookups.
    std::sort(m_Resources.begin(), m_Resources.end(),
              [](const Resource& a, const Resource& b) { return ResourceLess(a.name, a.classID, b.name, b.classID); });
}

const BuiltinResourceManager::Resource* BuiltinResourceManager::FindRecord(int classID, const std::string& name) const
{
    // Until the manager is ready, only the two shaders in IsAvailableBeforeInitialization get
    // through to the search.
    if (!m_IsReady && !IsAvailableBeforeInitialization(name))
        return nullptr;
    // The value 0 is only a placeholder; the comparator uses the captured name and classID. The
    // search returns the first record not ordered before (name, classID).
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), 0,
                                  [&](const Resource& resource, int)
                                  { return ResourceLess(resource.name, resource.classID, name.c_str(), classID); });
    // lower_bound returns the next greater record when the key is absent, so an exact match on
    // both class and name is checked. For example, a search for Arial.ttf as a Mesh would land on
    // a later record and return null.
    if (found == m_Resources.end() || found->classID != classID || name != found->name)
        return nullptr;
    return &*found;
}

Object* BuiltinResourceManager::GetOptionalResource(int classID, const std::string& name)
{
    const Resource* found = FindRecord(classID, name);
    // A record whose object is neither in memory nor reported available gives null here, without
    // the error log that GetResource would write.
    if (!found || (!InstanceIDToObject(found->instanceID) && !IsObjectAvailable(found->instanceID)))
        return nullptr;
    return GetResource(classID, name);
}

Object* BuiltinResourceManager::GetResource(int classID, const std::string& name)
{
    const Resource* found = FindRecord(classID, name);
    if (!found)
        return nullptr;
    // The in-memory object is tried first; the loading lookup runs only when none is found.
    Object* object = InstanceIDToObject(found->instanceID);
    if (!object)
        object = InstanceIDToObjectLoading(found->instanceID);
    // A file ID that resolves to an object of another class is rejected and reported, just like a
    // load failure.
    if (object && object->IsDerivedFrom(classID))
        return object;
    ReportLogMessageString("The resource " + name + " could not be loaded from the resource file!", 0, OXBEL_LOG_FILE,
                           640, kLogModeError);
    return nullptr;
}

void BuiltinResourceManager::Clear()
{
    // After Clear, FindRecord returns null for every name, including the two early shaders, until
    // InitializeResources runs again.
    m_Resources.clear();
    m_ResourcePath.clear();
    m_IsReady = false;
}
