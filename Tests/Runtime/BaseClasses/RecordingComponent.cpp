/*
 * Implements the test component that logs what the engine tells it. Each hook and each registered
 * message appends a line to the instance's events. DidLoad and WillDestroyComponent also append
 * "label:what" to one process-wide Sequence. Optional callbacks let a test act from inside a hook,
 * after the line is logged.
 */
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

namespace
{
// Shared handler for all three messages; the receiver is cast without a check. When the message
// data's type is Component it appends the sender's instance ID, e.g. message 3 from an object with
// ID 12 gives "message 3 from 12".
void Record(Object* receiver, int messageID, MessageData& data)
{
    RecordingComponent& component = *static_cast<RecordingComponent*>(receiver);
    std::string text = "message " + std::to_string(messageID);
    if (data.type == ClassID(Component))
        text += " from " + std::to_string(data.GetObject()->GetInstanceID());
    component.events.push_back(text);
    if (component.onMessage)
        component.onMessage(component, messageID);
}
} // namespace

void RecordingComponent::RegisterClassAndBase()
{
    RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "RecordingComponent",
                          sizeof(RecordingComponent), &RecordingComponent::ProduceInstance, false);
}

Object* RecordingComponent::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
{
    return ProduceObjectOfType<RecordingComponent>(allocator, mode);
}

void RecordingComponent::RegisterForTests()
{
    RegisterClassCallbacks(kClassID, &RecordingComponent::RegisterClassAndBase, nullptr, nullptr);
}

void RecordingComponent::RegisterHandlers()
{
    // Only this message is registered with ClassID(Component), the type Record checks before
    // reading the sender; the other two pass 0.
    RegisterMessageCallback(kClassID, kOnDidAddComponent, Record, ClassID(Component));
    RegisterMessageCallback(kClassID, kOnLayersChanged, Record, 0);
    RegisterMessageCallback(kClassID, kOnApplicationQuit, Record, 0);
}

std::vector<std::string>& RecordingComponent::Sequence()
{
    // One list shared by every instance; nothing in this file clears it.
    static std::vector<std::string> sequence;
    return sequence;
}

void RecordingComponent::DidLoad(int mode)
{
    events.push_back("didload " + std::to_string(mode));
    Sequence().push_back(label + ":didload " + std::to_string(mode));
    if (onDidLoad)
        onDidLoad(*this);
}

void RecordingComponent::Deactivate(int mode)
{
    events.push_back("deactivate " + std::to_string(mode) + (IsActive() ? " active" : " inactive"));
}

void RecordingComponent::WillDestroyComponent()
{
    events.push_back("willdestroy");
    Sequence().push_back(label + ":willdestroy");
    if (onWillDestroy)
        onWillDestroy(*this);
}

RecordingComponent* AddRecordingComponent(GameObject& gameObject, std::string label)
{
    auto* component =
        static_cast<RecordingComponent*>(Produce(RecordingComponent::kClassID, 0, nullptr, kCreateObjectDefault));
    component->label = std::move(label);
    // The label is set before the component is added, so any line written from then on carries it.
    gameObject.AddComponentInternal(component);
    return component;
}

GameObject* NewGameObject(const char* name, bool active)
{
    auto* gameObject = static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    if (active)
        gameObject->Activate();
    return gameObject;
}
