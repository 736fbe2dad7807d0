/*
 * Builds a headless GLES rendering world for camera tests and defines two test components: a
 * renderer that logs its draws and a component that logs messages. SetUpTestSuite registers the
 * classes and message callbacks once per process. SetUp then creates the context, the device, the
 * ShaderKit state and four managers, and clears the shared Drawn and Heard logs. Factory helpers
 * record each object's instance ID in m_Objects. TearDown destroys those objects before the
 * managers, then the device, and releases the context last.
 */
#include "Tests/Runtime/Camera/RenderingFixture.h"

#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

namespace
{
// Registered only for RenderListener::kClassID, which is what makes the static_cast valid. The log
// entry is appended before onMessage runs, so a hook already finds its own message in Heard.
void Heard(Object* receiver, int messageID, MessageData&)
{
    RenderListener& listener = *static_cast<RenderListener*>(receiver);
    const std::string message = GetMessageHandler().GetMessageName(messageID);
    RenderListener::Heard().push_back(std::string(listener.GetGameObject().GetName()) + ": " + message);
    if (listener.onMessage)
        listener.onMessage(listener, message);
}

void RegisterTestClasses()
{
    RegisterClassCallbacks(TestRenderer::kClassID, &TestRenderer::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(RenderListener::kClassID, &RenderListener::RegisterClassAndBase, nullptr, nullptr);
}
} // namespace

void TestRenderer::RegisterClassAndBase()
{
    RegisterClassWithBase(kClassID, ClassID(Renderer), &Renderer::RegisterClassAndBase, "TestRenderer",
                          sizeof(TestRenderer), &TestRenderer::ProduceInstance, false);
}

Object* TestRenderer::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
{
    return ProduceObjectOfType<TestRenderer>(allocator, mode);
}

// Draws nothing: it appends the owner's name so tests can read which renderers drew and in what
// order.
void TestRenderer::Render(int, const VertexChannelMap&)
{
    Drawn().push_back(GetGameObject().GetName());
}

// One function-local list shared by every TestRenderer across all tests; SetUp clears it.
std::vector<std::string>& TestRenderer::Drawn()
{
    static std::vector<std::string> drawn;
    return drawn;
}

void TestRenderer::GetLocalAABB(AABB& out)
{
    // The box is given as centre and extent, so it spans -0.5 to 0.5 on each axis around the
    // object.
    out = AABB(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
}

void RenderListener::RegisterClassAndBase()
{
    RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "RenderListener",
                          sizeof(RenderListener), &RenderListener::ProduceInstance, false);
}

Object* RenderListener::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
{
    return ProduceObjectOfType<RenderListener>(allocator, mode);
}

std::vector<std::string>& RenderListener::Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

void RenderingTest::SetUpTestSuite()
{
    // A derived fixture calls this again from its own SetUpTestSuite, and the flag keeps the
    // registrations and class initialisation from running twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    EnsureClassesRegistered(&RegisterTestClasses);
    GameObject::InitializeMessageIdentifiers();
    Behaviour::InitializeClass();
    Renderer::InitializeClass();
    MeshRenderer::InitializeClass();
    MeshFilter::InitializeClass();
    Light::InitializeClass();
    TrailRenderer::InitializeClass();
    // Only these three messages are hooked to Heard for listeners; no other message is logged by
    // this callback.
    for (const MessageIdentifier* message : {&kOnBecameVisible, &kOnBecameInvisible, &kOnWillRenderObject})
        RegisterMessageCallback(RenderListener::kClassID, *message, &Heard, 0);
    GameObject::InitializeMessageHandlers();
}

void RenderingTest::SetUp()
{
    std::string error;
    m_Context = GLESContext::CreateHeadless(kSize, kSize, &error);
    // If the headless context cannot be made, the assertion ends SetUp here with the error text,
    // before any global state is touched.
    ASSERT_NE(m_Context, nullptr) << error;
    // Caps are reset to defaults before the device is created, and the device is installed
    // globally before ShaderKit starts.
    GetGraphicsCaps() = GfxCaps();
    m_Device.reset(GfxDevice::Create());
    SetGfxDevice(m_Device.get());
    InitShaderKit();
    // Each manager is put into its context slot right after it is produced; Reset gives
    // RenderSettings and PlayerSettings their default values.
    m_Scene = static_cast<Scene*>(Produce(ClassID(Scene), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kSceneSlot, m_Scene);
    m_Settings = static_cast<RenderSettings*>(Produce(ClassID(RenderSettings), 0, nullptr, kCreateObjectDefault));
    m_Settings->Reset();
    SetManagerPtrInContext(kRenderSettingsSlot, m_Settings);
    m_RenderManager = static_cast<RenderManager*>(Produce(ClassID(RenderManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kRenderManagerSlot, m_RenderManager);
    m_RenderManager->SetWindowRect(Rectf(0, 0, kSize, kSize));
    m_PlayerSettings = static_cast<GameManager*>(Produce(ClassID(PlayerSettings), 0, nullptr, kCreateObjectDefault));
    m_PlayerSettings->Reset();
    SetManagerPtrInContext(kPlayerSettingsSlot, m_PlayerSettings);
    GetScreenManager().RequestOrientation(1);
    InitializeDefaultTextures();
    std::vector<int> textures;
    // Every Texture2D existing at this point, including the defaults just created, is added to
    // m_Objects so TearDown destroys it.
    FindObjectIDsOfType(ClassID(Texture2D), &textures);
    m_Objects.insert(m_Objects.end(), textures.begin(), textures.end());
    RenderListener::Heard().clear();
    TestRenderer::Drawn().clear();
}

void RenderingTest::TearDown()
{
    // Objects are looked up by instance ID, so one a test already destroyed is skipped rather than
    // destroyed twice.
    for (int instanceID : m_Objects)
        if (Object* object = InstanceIDToObject(instanceID))
            DestroyObjectImmediate(object, true);
    m_Objects.clear();
    Renderer::UpdateAllRenderers(); // empties the queue of renderers that never joined
    // Managers go only after the objects that may still refer to them; the device is unset before
    // it is freed, and the context is released last, after everything that used it.
    for (Object* manager : std::initializer_list<Object*>{m_Settings, m_Scene, m_RenderManager, m_PlayerSettings})
        DestroySingleObject(manager);
    ShaderKit::SetGlobalFogMode(0);
    Shader::CleanupClass();
    SetGfxDevice(nullptr);
    m_Device.reset();
    ResetRenderSurfacesGLES();
    GetGraphicsCaps() = GfxCaps();
    m_Context.reset();
}

GameObject& RenderingTest::NewObject(const char* name, std::initializer_list<const char*> components,
                                     const Vector3f& position)
{
    // The Transform is always made first so the position can be set; the named components are then
    // added in list order.
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    m_Objects.push_back(gameObject.GetInstanceID());
    Get<Transform>(gameObject).SetPosition(position);
    for (const char* component : components)
        AddComponentByName(gameObject, component);
    return gameObject;
}

RenderListener& RenderingTest::Listen(GameObject& gameObject)
{
    // The listener is not recorded in m_Objects.
    return *static_cast<RenderListener*>(AddComponentUnchecked(gameObject, RenderListener::kClassID, nullptr));
}

Shader* RenderingTest::MakeShader(const std::string& text)
{
    Shader* shader = Keep(static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault)));
    shader->SetScript(text);
    return shader;
}

Material* RenderingTest::MakeMaterial(Shader& shader)
{
    return Keep(Material::CreateMaterial(shader, 0));
}

Texture2D* RenderingTest::MakeTexture(unsigned char r, unsigned char g, unsigned char b)
{
    auto* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    texture->Reset();
    // A 1 x 1 RGBA32 image holds four bytes, written as the colour with alpha fixed at 255, then
    // uploaded.
    texture->InitTexture(1, 1, kTexFormatRGBA32, 0);
    unsigned char* pixel = texture->GetRawImageData();
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = 255;
    texture->UploadTexture(false);
    return texture;
}

std::vector<int> RenderingTest::Pixel(int x, int y)
{
    unsigned char rgba[4] = {};
    // A failed read fails the test but still returns {0, 0, 0}; alpha is dropped.
    EXPECT_TRUE(m_Device->ReadPixels(x, y, 1, 1, rgba));
    return {rgba[0], rgba[1], rgba[2]};
}
