// Tests for the built-in resource manager: lookup by class and name, the capsule and cylinder
// primitives built from its meshes, behavior before initialization, resources missing from the
// file, optional lookups, and the order of its table. Each test gets a fresh data folder.
// BuildAndInitialize writes the resources file with the data builder, remaps the library path to
// that file and then fills the table. TearDown destroys every object the table loaded and clears
// it before the folder scope is destroyed.
#define OXBEL_LOG_FILE "Tests/Runtime/Misc/BuiltinResourceManagerTests"
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Camera/RenderingHooks.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
class BuiltinResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        m_Data = std::make_unique<DataFolderScope>();
        GetBuiltinResourceManager().Clear();
    }
    void TearDown() override
    {
        // The next test's persistent manager hands out the same instance IDs again.
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (Object* object = InstanceIDToObject(resource.instanceID))
                DestroySingleObject(object);
        GetBuiltinResourceManager().Clear();
        m_Data.reset();
    }
    // Writes the built-in resources file (without the entries skip names) and fills the table over it.
    void BuildAndInitialize(const std::string& skip = std::string())
    {
        // Without skip, ContentBuilder writes the complete file to its own output path, and path
        // is replaced with that path below. With skip, every table entry whose class name is
        // registered and is not the skipped name is added as an empty object at its file ID.
        DataBuilder builder;
        std::string path = m_Data->Folder() + "/Data/oxbel default resources";
        if (skip.empty())
        {
            ContentBuilder content(builder);
            ASSERT_TRUE(content.AddBuiltinResources()) << builder.GetError();
        }
        else
        {
            builder.AddFile(ContentBuilder::kBuiltinResourcesFile, "Data/oxbel default resources");
            for (const BuiltinResourceEntry& entry : GetBuiltinResourceTable())
            {
                if (skip != entry.name && StringToClassID(entry.className) >= 0)
                {
                    ASSERT_TRUE(builder.AddObject(ContentBuilder::kBuiltinResourcesFile, "", entry.className,
                                                  nlohmann::json::object(), entry.fileID));
                }
            }
        }
        ASSERT_TRUE(builder.WriteFiles(m_Data->Folder())) << builder.GetError();
        if (skip.empty())
            path = m_Data->Folder() + "/" + ContentBuilder::kBuiltinResourcesOutputPath;
        // Points the library path name at the file just written. This must happen before
        // InitializeBuiltinResources, which loads through that path.
        m_Data->Manager().SetPathRemap("library/oxbel default resources", path);
        InitializeBuiltinResources();
    }
    // Maps a loaded object back to its file ID through its instance ID. It returns -1 for null and
    // for objects not in the table.
    int FileIDOf(Object* object)
    {
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (object && resource.instanceID == object->GetInstanceID())
                return resource.fileID;
        return -1;
    }
    std::unique_ptr<DataFolderScope> m_Data;
};
} // namespace

TEST_F(BuiltinResourceTest, LookupsMatchClassAndNameExactly)
{
    BuildAndInitialize();
    struct Case
    {
        const char* className;
        const char* name;
        int fileID; // -1: nothing
    };
    // The same name resolves to different file IDs per class, and a class absent for that name
    // gives nothing. The base class Object does not match a Material. Only the exact spelling
    // stored in the table resolves.
    const Case kCases[] = {
        {"Font", "Arial.ttf", 10102},
        {"Material", "Arial.ttf", 10100},
        {"Texture2D", "Arial.ttf", 10103},
        {"Mesh", "Arial.ttf", -1},
        {"Material", "Default-Diffuse.mat", 10302},
        {"Object", "Default-Diffuse.mat", -1},
        {"Texture2D", "GameSkin/slidert humb hover.png", 11012},
        {"Texture2D", "GameSkin/slider thumb hover.png", -1},
        {"Mesh", "Cube.fbx", 10202},
        {"Shader", "Internal-Halo.shader", 105},
        {"Shader", "no such.shader", -1},
    };
    LogCapture log;
    for (const Case& c : kCases)
    {
        Object* object = GetBuiltinResourceManager().GetResource(StringToClassID(c.className), c.name);
        EXPECT_EQ(FileIDOf(object), c.fileID) << c.className << " " << c.name;
        if (object)
        {
            // Every resource found carries the hide-flags value 15.
            EXPECT_EQ(object->GetHideFlags(), 15) << c.name;
        }
    }
    EXPECT_EQ(log.Count(), 0u) << "names and classes outside the table are silent";
}

// Capsules and cylinders draw the built-in meshes of their names with the default material, and their capsule
// colliders fit the bounds the renderer reports: radius the larger of the x and z extents, height twice the y
// extent, centred on the bounds.
TEST_F(BuiltinResourceTest, CapsuleAndCylinderPrimitivesTakeTheBuiltinMeshesAndFitTheirColliders)
{
    BuildAndInitialize();
    // The hooks are installed before any primitive is created and removed once both cases have
    // run.
    InstallRenderingHooks();
    Object* material = GetBuiltinResourceManager().GetResource(StringToClassID("Material"), "Default-Diffuse.mat");
    ASSERT_NE(material, nullptr);
    const struct
    {
        int kind;
        const char* name;
        int meshFileID;
    } kCases[] = {{kPrimitiveCapsule, "Capsule", 10208}, {kPrimitiveCylinder, "Cylinder", 10206}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        GameObject* primitive = CreatePrimitive(c.kind);
        ASSERT_NE(primitive, nullptr);
        EXPECT_STREQ(primitive->GetName(), c.name);
        Mesh* mesh = FindComponentOfClass<MeshFilter>(*primitive)->GetMesh().Get();
        EXPECT_EQ(FileIDOf(mesh), c.meshFileID);
        MeshRenderer& renderer = *FindComponentOfClass<MeshRenderer>(*primitive);
        ASSERT_EQ(renderer.GetMaterialCount(), 1);
        EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), material->GetInstanceID());
        ASSERT_NE(mesh, nullptr);
        const AABB& meshBounds = mesh->GetBounds();
        AABB bounds;
        // The local bounds reported for the primitive must equal its mesh's bounds unchanged,
        // which the collider checks below rely on.
        ASSERT_TRUE(CalculateLocalAABB(*primitive, bounds));
        EXPECT_EQ(bounds.GetCenter(), meshBounds.GetCenter());
        EXPECT_EQ(bounds.GetExtent(), meshBounds.GetExtent());
        // The y extent exceeds x, so the shape stands along y, and the collider height follows y.
        EXPECT_GT(meshBounds.GetExtent().y, meshBounds.GetExtent().x) << "a standing shape";
        const CapsuleCollider& collider = *FindComponentOfClass<CapsuleCollider>(*primitive);
        EXPECT_FLOAT_EQ(collider.GetRadius(), std::max(meshBounds.GetExtent().x, meshBounds.GetExtent().z));
        EXPECT_FLOAT_EQ(collider.GetHeight(), 2.0F * meshBounds.GetExtent().y);
        EXPECT_EQ(collider.GetCenter(), meshBounds.GetCenter());
        DestroyObjectImmediate(primitive, true);
    }
    UninstallRenderingHooks();
}

TEST_F(BuiltinResourceTest, BeforeInitializationOnlyTheTwoEarlyShadersMayBeAskedFor)
{
    // Without BuildAndInitialize the manager is not ready, and both a font and a shader lookup
    // return null.
    EXPECT_FALSE(GetBuiltinResourceManager().IsReady());
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(StringToClassID("Font"), "Arial.ttf"), nullptr);
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(StringToClassID("Shader"), "Internal-Halo.shader"), nullptr);
}

TEST_F(BuiltinResourceTest, ARegisteredResourceMissingFromTheFileIsReported)
{
    // The entry stays in the table but not in the file. Lookup returns null and logs exactly one
    // message naming the resource, and the console output includes the source location that
    // reported it.
    BuildAndInitialize("Default-Diffuse.mat");
    LogCapture log;
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(StringToClassID("Material"), "Default-Diffuse.mat"), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "The resource Default-Diffuse.mat could not be loaded from the resource file!");
    EXPECT_NE(log.Console().find("Runtime/Misc/ResourceManager Line: 640"), std::string::npos) << log.Console();
}

// The data builder leaves the default GUI skin out (the GUI draws its own): the optional lookup the GUI makes finds
// nothing and reports nothing, while a resource that is in the file comes as from GetResource.
TEST_F(BuiltinResourceTest, AnOptionalResourceLeftOutOfTheFileIsNullSilently)
{
    BuildAndInitialize();
    LogCapture log;
    const int monoBehaviour = StringToClassID("MonoBehaviour");
    // The GUI skin entry is absent from the written file, so the optional lookup returns null with
    // no log. For a resource that is present, it returns the same object as GetResource.
    EXPECT_EQ(GetBuiltinResourceManager().GetOptionalResource(monoBehaviour, "GameSkin/GameSkin.guiskin"), nullptr);
    EXPECT_EQ(log.Count(), 0u) << log.Console();
    const int materialClass = StringToClassID("Material");
    Object* material = GetBuiltinResourceManager().GetOptionalResource(materialClass, "Default-Diffuse.mat");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, GetBuiltinResourceManager().GetResource(materialClass, "Default-Diffuse.mat"));
}

TEST_F(BuiltinResourceTest, TheTableIsSortedByNameThenClass)
{
    BuildAndInitialize();
    InitializeBuiltinResources(); // a second start-up does not double the table
    const std::vector<BuiltinResourceManager::Resource>& resources = GetBuiltinResourceManager().GetResources();
    ASSERT_EQ(resources.size(), GetBuiltinResourceTable().size());
    // Adjacent pairs must be in ascending name order, with ties broken by ascending class ID.
    // Because the comparison is strict, no (name, class) pair appears twice.
    for (size_t i = 1; i < resources.size(); ++i)
    {
        int order = strcmp(resources[i - 1].name, resources[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && resources[i - 1].classID < resources[i].classID)) << resources[i].name;
    }
}
