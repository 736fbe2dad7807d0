/*
 * Builds the physics world every test in these suites runs in. Class registration, message
 * identifiers and the listener's message callbacks are set up once per process behind a static
 * guard, and StartPhysics then creates a time manager and a physics manager, places both in the
 * manager context and, when asked, routes kit calls to a RecordingPhysicsKit whose call log the
 * tests inspect. PhysicsListener's callbacks append readable lines to a single static list shared
 * by every listener, then run that listener's onMessage hook. TearDown destroys the tracked game
 * objects while the managers still exist, then the managers, then cleans up the physics class and
 * drops the kit.
 */
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"

#include <cstdio>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

namespace
{
std::string NameOf(Component* component)
{
    // Yields "?" for a null component or one not attached to a game object, so a report about a
    // removed collider still prints.
    return component && component->GetGameObjectPtr() ? component->GetGameObject().GetName() : "?";
}

void HeardTrigger(Object* receiver, int messageID, MessageData& data)
{
    // The data object of a trigger message is the other collider.
    PhysicsListener& listener = *static_cast<PhysicsListener*>(receiver);
    PhysicsListener::Heard().push_back(NameOf(&listener) + ": " + GetMessageHandler().GetMessageName(messageID) + " " +
                                       NameOf(static_cast<Component*>(data.GetObject())));
    if (listener.onMessage)
        listener.onMessage(listener);
}

void HeardCollision(Object* receiver, int messageID, MessageData& data)
{
    PhysicsListener& listener = *static_cast<PhysicsListener*>(receiver);
    const ContactRecord& record = *static_cast<const ContactRecord*>(data.GetPointer());
    // receiverSide says which collider in the record is the listener's own: side 0 means it is
    // collider0, so the other is collider1, and any other side picks collider0.
    Component* other = record.receiverSide == 0 ? static_cast<Component*>(record.collider1) : record.collider0;
    PhysicsListener::Heard().push_back(NameOf(&listener) + ": " + GetMessageHandler().GetMessageName(messageID) +
                                       " side " + std::to_string(record.receiverSide) + " " + NameOf(other));
    if (listener.onMessage)
        listener.onMessage(listener);
}

void HeardJointBreak(Object* receiver, int, MessageData& data)
{
    PhysicsListener& listener = *static_cast<PhysicsListener*>(receiver);
    char impulse[32];
    // %g keeps the impulse short, e.g. 1000 prints as "1000" and 0.5 as "0.5".
    snprintf(impulse, sizeof(impulse), "%g", data.GetFloat());
    PhysicsListener::Heard().push_back(NameOf(&listener) + ": OnJointBreak " + impulse);
    if (listener.onMessage)
        listener.onMessage(listener);
}

void RegisterListener()
{
    RegisterClassCallbacks(PhysicsListener::kClassID, &PhysicsListener::RegisterClassAndBase, nullptr, nullptr);
}
} // namespace

void PhysicsListener::RegisterClassAndBase()
{
    // The listener registers with Component as its base class, so it can be added to game objects
    // like any other component.
    RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "PhysicsListener",
                          sizeof(PhysicsListener), &PhysicsListener::ProduceInstance, false);
}

Object* PhysicsListener::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)
{
    return ProduceObjectOfType<PhysicsListener>(allocator, mode);
}

std::vector<std::string>& PhysicsListener::Heard()
{
    // One list for the whole process, shared by all listeners and tests; StartPhysics clears it.
    static std::vector<std::string> heard;
    return heard;
}

void PhysicsTest::SetUpTestSuite()
{
    // SetUpTestSuite runs for every suite built on this fixture, including MeshColliderTest; the
    // guard keeps registration to the first.
    static bool done = false;
    if (done)
        return;
    done = true;
    EnsureClassesRegistered(&RegisterListener);
    GameObject::InitializeMessageIdentifiers();
    Behaviour::InitializeClass();
    Collider::InitializeClass();
    MeshCollider::InitializeClass();
    Rigidbody::InitializeClass();
    // Trigger messages carry the other collider, collision messages a contact record and joint
    // breaks a float; each callback reads its data in that form.
    for (const MessageIdentifier* message : {&kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay})
        RegisterMessageCallback(PhysicsListener::kClassID, *message, &HeardTrigger, ClassID(Collider));
    for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay})
        RegisterMessageCallback(PhysicsListener::kClassID, *message, &HeardCollision, kMessageParameterCollision);
    RegisterMessageCallback(PhysicsListener::kClassID, kOnJointBreak, &HeardJointBreak, kMessageParameterFloat);
    // Called last, after every message callback has been registered.
    GameObject::InitializeMessageHandlers();
}

void PhysicsTest::StartPhysics(bool recording)
{
    // Without recording, m_Kit is left as it is, so a test may install a kit beforehand, as
    // AKitThatCannotStartLeavesAnEngineWithoutPhysics does with a failing one.
    if (recording)
        m_Kit = std::make_unique<RecordingPhysicsKit>();
    PhysicsManager::InitializeClass();
    // The time manager is put in its slot before the physics manager is created and loaded, with a
    // fixed step of 1/60 s.
    m_Time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
    m_Time->Reset();
    m_Time->SetFixedDeltaTime(1.0F / 60.0F);
    SetManagerPtrInContext(kTimeManagerSlot, m_Time);
    m_Manager = static_cast<PhysicsManager*>(Produce(ClassID(PhysicsManager), 0, nullptr, kCreateObjectDefault));
    m_Manager->Reset();
    SetManagerPtrInContext(kPhysicsManagerSlot, m_Manager);
    // Loading the manager as newly created is what starts the kit and its scenes.
    m_Manager->DidLoad(kDidLoadCreated);
    // Clears messages left over from an earlier test.
    PhysicsListener::Heard().clear();
}

void PhysicsTest::TearDown()
{
    // Instance-ID lookup skips objects a test destroyed itself.
    for (int instanceID : m_Objects)
        if (Object* object = InstanceIDToObject(instanceID))
            DestroyObjectImmediate(object, true);
    m_Objects.clear();
    // Both manager pointers are handled through one loop and nulled, so a second teardown or a
    // test that never started physics does nothing more.
    for (GameManager** manager :
         {reinterpret_cast<GameManager**>(&m_Manager), reinterpret_cast<GameManager**>(&m_Time)})
    {
        if (*manager)
            DestroySingleObject(*manager);
        *manager = nullptr;
    }
    PhysicsManager::CleanupClass();
    // The kit is dropped last, after everything that made calls into it.
    m_Kit.reset();
}

GameObject& PhysicsTest::NewObject(const char* name, std::initializer_list<const char*> components,
                                   const Vector3f& position)
{
    // The Transform comes first so the position can be set before the listed components are added.
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    m_Objects.push_back(gameObject.GetInstanceID());
    Get<Transform>(gameObject).SetPosition(position);
    for (const char* component : components)
        AddComponentByName(gameObject, component);
    return gameObject;
}

PhysicsListener& PhysicsTest::Listen(GameObject& gameObject)
{
    // The listener needs no separate tracking; it goes with its game object.
    Component* component = AddComponentUnchecked(gameObject, PhysicsListener::kClassID, nullptr);
    return *static_cast<PhysicsListener*>(component);
}

void PhysicsTest::Step(int count)
{
    // Each step is one FixedStep of the manager.
    for (int i = 0; i < count; ++i)
        m_Manager->FixedStep();
}

std::string PhysicsTest::Calls(const std::string& prefix) const
{
    std::string text;
    for (const std::string& call : m_Kit->Matching(prefix))
        text += call + "\n";
    return text;
}
