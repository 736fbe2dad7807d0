#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GLESContext.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Vector3f.h"

class GameManager;
class Material;
class RenderManager;
class RenderSettings;
class Scene;
class Shader;
class Texture2D;

// A renderer of a fixed box (centre 0, extent 0.5) that counts its draws; class ID 191.
class TestRenderer : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int kClassID = 191;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClassAndBase();
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);
    TestRenderer(BaseAllocator* allocator, ObjectCreationMode mode) : Renderer(allocator, mode, kRendererMesh) {}

    void Render(int, const VertexChannelMap&) override;
    void GetLocalAABB(AABB& out) override;

    // The game objects whose test renderers drew, in drawing order.
    static std::vector<std::string>& Drawn();
};

// Writes down the visibility messages of its game object as "<game object>: <message>" and claims a script
// handling "OnWillRenderObject"; class ID 192.
class RenderListener : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 192;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClassAndBase();
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);
    RenderListener(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetSupportedMessages() override { return 0x10; }

    static std::vector<std::string>& Heard();
    // Run for each message this listener hears (a script's handler).
    std::function<void(RenderListener&, const std::string& message)> onMessage;
};

// A headless 64 x 64 GL device, the render manager, player settings, scene and render settings, and objects that
// are destroyed afterwards.
class RenderingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new active game object at the position with a Transform and the components, in order.
    GameObject& NewObject(const char* name, std::initializer_list<const char*> components,
                          const Vector3f& position = Vector3f::zero);
    template <class T> T& Get(GameObject& gameObject) { return *FindComponentOfClass<T>(gameObject); }
    RenderListener& Listen(GameObject& gameObject);
    Shader* MakeShader(const std::string& text);
    Material* MakeMaterial(Shader& shader);
    // A 1 x 1 texture of one colour.
    Texture2D* MakeTexture(unsigned char r, unsigned char g, unsigned char b);
    // The colour of a pixel of the frame, as RGB bytes.
    std::vector<int> Pixel(int x, int y);
    template <class T> T* Keep(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    std::unique_ptr<GLESContext> m_Context;
    std::unique_ptr<GfxDevice> m_Device;
    static constexpr int kSize = 64;
    Scene* m_Scene = nullptr;
    RenderSettings* m_Settings = nullptr;
    RenderManager* m_RenderManager = nullptr;
    GameManager* m_PlayerSettings = nullptr;
    std::vector<int> m_Objects;
};
