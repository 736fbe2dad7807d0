#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Component.h"

// A test component (class ID 190) that records what the scene graph tells it.
class RecordingComponent : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 190;
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClassAndBase();
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);
    // Registers the class with the registry and a handler for "OnDidAddComponent", "OnLayersChanged" and
    // "OnApplicationQuit" (call before InitializeClassRegistry).
    static void RegisterForTests();
    static void RegisterHandlers();

    RecordingComponent(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

    void DidLoad(int mode) override;
    void Deactivate(int mode) override;
    void WillDestroyComponent() override;
    int GetSupportedMessages() override { return m_Supported; }
    void SupportedMessagesDidChange(int mask) override { events.push_back("changed " + std::to_string(mask)); }

    std::vector<std::string> events;
    std::string label;
    // Every component's DidLoad and WillDestroyComponent, in call order, as "label:what".
    static std::vector<std::string>& Sequence();
    int m_Supported = 0;
    // Run when a message reaches this component.
    std::function<void(RecordingComponent&, int messageID)> onMessage;
    std::function<void(RecordingComponent&)> onDidLoad;
    std::function<void(RecordingComponent&)> onWillDestroy;
};

RecordingComponent* AddRecordingComponent(GameObject& gameObject, std::string label = std::string());
GameObject* NewGameObject(const char* name, bool active = true);
