#include "Tests/Runtime/Camera/RenderingFixture.h"

#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

namespace
{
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

void TestRenderer::GetLocalAABB(AABB& out)
{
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
    static bool done = false;
    if (done)
        return;
    done = true;
    EnsureClassesRegistered(&RegisterTestClasses);
    GameObject::InitializeMessageIdentifiers();
    Behaviour::InitializeClass();
    Renderer::InitializeClass();
    Light::InitializeClass();
    for (const MessageIdentifier* message : {&kOnBecameVisible, &kOnBecameInvisible, &kOnWillRenderObject})
        RegisterMessageCallback(RenderListener::kClassID, *message, &Heard, 0);
    GameObject::InitializeMessageHandlers();
}

void RenderingTest::SetUp()
{
    std::string error;
    m_Context = GLESContext::CreateHeadless(64, 64, &error);
    ASSERT_NE(m_Context, nullptr) << error;
    GetGraphicsCaps() = GfxCaps();
    m_Device.reset(GfxDevice::Create());
    SetGfxDevice(m_Device.get());
    InitShaderKit();
    m_Scene = static_cast<Scene*>(Produce(ClassID(Scene), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kSceneSlot, m_Scene);
    m_Settings = static_cast<RenderSettings*>(Produce(ClassID(RenderSettings), 0, nullptr, kCreateObjectDefault));
    m_Settings->Reset();
    SetManagerPtrInContext(kRenderSettingsSlot, m_Settings);
    RenderListener::Heard().clear();
}

void RenderingTest::TearDown()
{
    for (int instanceID : m_Objects)
        if (Object* object = InstanceIDToObject(instanceID))
            DestroyObjectImmediate(object, true);
    m_Objects.clear();
    Renderer::UpdateAllRenderers(); // empties the queue of renderers that never joined
    DestroySingleObject(m_Settings);
    DestroySingleObject(m_Scene);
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
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    m_Objects.push_back(gameObject.GetInstanceID());
    Get<Transform>(gameObject).SetPosition(position);
    for (const char* component : components)
        AddComponentByName(gameObject, component);
    return gameObject;
}

RenderListener& RenderingTest::Listen(GameObject& gameObject)
{
    return *static_cast<RenderListener*>(AddComponentUnchecked(gameObject, RenderListener::kClassID, nullptr));
}
