// A script component that owns one managed instance of its script class and calls into it at each
// life-cycle step. SetScript and RebuildMonoInstance check the script's type, cache its class and
// method tables, then make and bind the instance. AddToManager and RemoveFromManager join and
// leave the update, GUI and render lists and run OnEnable and OnDisable. Awake and Start run at
// once or through delayed calls. Any script call may destroy the behaviour, so each call site
// takes the instance ID beforehand and checks StillExists before touching members again.
// HandleMessage turns a message payload into the method's argument and turns a non-null return
// into a coroutine.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoBehaviour"
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptCollision.h"
#include "Runtime/Mono/ScriptFieldLayout.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Awake of a loaded behaviour runs at the next delayed-call update; Start before the first update.
const float kAwakeDelay = -1000.0F;
const float kStartDelay = -10.0F;
// Delayed calls made with these modes can run in the startup frame, a fixed step or a dynamic
// frame, so the first of these to come runs them.
const int kStartupModes =
    DelayedCallManager::kRunStartupFrame | DelayedCallManager::kRunFixedStep | DelayedCallManager::kRunDynamicFrame;

void AwakeCallback(Object* target, void*)
{
    // CallAwake returns at once when the behaviour is already awake, has no instance or is
    // inactive, so a stale scheduled Awake does nothing.
    static_cast<MonoBehaviour*>(target)->CallAwake();
}

void StartCallback(Object* target, void*)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(target);
    // The instance may have been dropped since Start was scheduled.
    if (behaviour->GetInstance())
        behaviour->CallStart();
}

// A script may destroy its own game object, and so this behaviour, before it fails: the instance ID the failure
// is reported against is taken before the call, and the behaviour is not touched after it.
void LogExceptionAgainst(MonoException* exception, int instanceID)
{
    if (exception)
        LogMonoException(exception, instanceID);
}

// Whether the behaviour of that instance ID still exists after a script call that may have destroyed it.
bool StillExists(int instanceID, const MonoBehaviour* behaviour)
{
    // A pointer comparison: a destroyed behaviour's ID maps to null or to some other object.
    return InstanceIDToObject(instanceID) == behaviour;
}
} // namespace

OXBEL_IMPLEMENT_CLASS(MonoBehaviour)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

MonoBehaviour::MonoBehaviour(BaseAllocator* allocator, ObjectCreationMode mode)
    : Behaviour(allocator, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_GUINode(this),
      m_RenderObjectNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // Unbinding the instance and stopping the coroutines happen under the object-creation lock.
    // The GUI list and the list nodes are dealt with after the lock is released.
    LockObjectCreation();
    ReleaseMonoInstance();
    StopAllCoroutines();
    UnlockObjectCreation();
    DeleteGUIIDList(m_GUIIDList);
    m_GUIIDList = nullptr;
    ListNode::RemoveFromList(m_UpdateNode);
    ListNode::RemoveFromList(m_FixedUpdateNode);
    ListNode::RemoveFromList(m_LateUpdateNode);
    ListNode::RemoveFromList(m_GUINode);
    ListNode::RemoveFromList(m_RenderObjectNode);
    ListNode::ClearList(m_Coroutines);
}

// The behaviour's engine data: the behaviour part, the script reference and the own name. Reading always sets the
// script from the reference read, which makes (or rebuilds) the managed instance. The script's own fields follow
// the engine data when an instance exists (not in byte-swapped data, which only carries the engine data).
template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A local copy is read, so SetScript compares it against the old reference. Reading straight
    // into m_Script would make SetScript see no change and skip the rebuild.
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script", 0x22);
    transfer.Transfer(m_Name, "m_Name", 0x1);
    transfer.Align();
    if (TransferFunction::IsReading())
        SetScript(script.Get());
    else if (TransferFunction::IsRemapPPtrTransfer())
        m_Script = script;
    if constexpr (!std::is_same_v<TransferFunction, SwappedBinaryReadTransfer>)
        if (MonoObject* instance = GetInstance(); instance && m_Class)
            TransferScriptObject(instance, *GetScriptClassLayout(m_Class), 0, transfer);
}

const char* MonoBehaviour::GetName() const
{
    GameObject* gameObject = GetGameObjectPtr();
    // An attached behaviour shares its game object's name; m_Name is used only when there is no
    // game object.
    return gameObject ? gameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name ? name : "";
}

bool MonoBehaviour::IsInstanceAlive() const
{
    return IsManagedInstanceAlive(GetInstance());
}

MonoMethod* MonoBehaviour::GetMethod(int slot) const
{
    // A behaviour without a script has no method table, so every slot gives null; an out-of-range
    // slot also gives null.
    if (!m_Methods || slot < 0 || static_cast<size_t>(slot) >= m_Methods->size())
        return nullptr;
    return (*m_Methods)[static_cast<size_t>(slot)];
}

MonoMethod* MonoBehaviour::FindMethod(const char* name) const
{
    // Lookup by name needs a live instance as well as a method map.
    if (!GetInstance() || !m_MethodMap || !name)
        return nullptr;
    MonoScript::MethodMap::const_iterator found = m_MethodMap->find(name);
    return found == m_MethodMap->end() ? nullptr : found->second;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = GetScript();
    return script ? script->GetScriptClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    MonoScript* script = GetScript();
    return script ? script->GetScriptFullClassName() : std::string();
}

// ---- Script and instance ----

bool MonoBehaviour::SetScript(MonoScript* script, MonoObject* existingInstance)
{
    int newID = script ? script->GetInstanceID() : 0;
    if (newID == m_Script.GetInstanceID())
    {
        // The same script again needs no rebuild. An ID of 0 on both sides means the script is
        // missing: warn and report failure.
        if (newID == 0)
        {
            ReportLogMessage("The referenced script on this Behaviour is missing!", 0, OXBEL_LOG_FILE, __LINE__,
                             kLogModeScriptWarning, GetInstanceID());
            return false;
        }
        return true;
    }
    m_Script.SetInstanceID(newID);
    // Leaving the manager first runs OnDisable on the old instance. Rejoining afterwards runs
    // OnEnable on the new one.
    bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    RebuildMonoInstance(existingInstance);
    if (wasAdded)
        AddToManager();
    return true;
}

bool MonoBehaviour::RebuildMonoInstance(MonoObject* existingInstance)
{
    // The old instance goes first, so a failed rebuild leaves the behaviour with no instance.
    ReleaseMonoInstance();
    MonoScript* script = GetScript();
    int type = script ? script->GetScriptType() : kScriptTypeNotInitialized;
    if (!script)
    {
        ReportLogMessage("The referenced script on this Behaviour is missing!", 0, OXBEL_LOG_FILE, __LINE__,
                         kLogModeScriptWarning, GetInstanceID());
        m_ScriptType = kScriptTypeNotInitialized;
        return false;
    }
    std::string problem;
    // These four script types stop the rebuild with a warning; every other type goes on to make an
    // instance.
    switch (type)
    {
    case kScriptTypeClassNotFound:
        problem =
            Format("The class defined in script file named '%s' does not match the file name!", script->GetName());
        break;
    case kScriptTypeEditorScript:
        problem = "The class defined in the script is not derived from MonoBehaviour or ScriptableObject!";
        break;
    case kScriptTypeClassIsAbstract:
        problem = Format("The class in script file named '%s' is abstract. Change script to be not abstract!",
                         script->GetScriptClassName().c_str());
        break;
    case kScriptTypeNotInitialized:
        problem =
            Format("The class in script file named '%s' is not yet initialized!", script->GetScriptClassName().c_str());
        break;
    default:
        break;
    }
    // The type is stored even when the rebuild fails, so later checks see why there is no
    // instance.
    m_ScriptType = type;
    if (!problem.empty())
    {
        ReportLogMessageString(problem, 0, OXBEL_LOG_FILE, __LINE__, kLogModeScriptWarning, GetInstanceID());
        return false;
    }

    // These four tables are set and cleared together. Whenever a method slot resolves,
    // m_CodeSource is therefore set too.
    m_Class = script->GetClass();
    m_Methods = &script->GetMethodTable();
    m_CodeSource = script;
    m_MethodMap = &script->GetMethodMap();
    if (existingInstance)
    {
        // A given instance is only bound; its constructor does not run again.
        BindManagedWrapper(existingInstance, this);
        return true;
    }
    MonoObject* instance = mono_object_new(mono_domain_get(), m_Class);
    if (!instance)
        return false;
    // Bound before the constructor runs, so the instance already carries this behaviour's ID and
    // pointer during construction.
    BindManagedWrapper(instance, this);
    MonoException* exception = nullptr;
    const int instanceID = GetInstanceID();
    CallDefaultConstructor(instance, &exception);
    LogExceptionAgainst(exception, instanceID);
    // A throwing constructor is only logged; the instance stays bound and the rebuild still
    // reports success.
    return true;
}

void MonoBehaviour::ReleaseMonoInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        // After the runtime's shutdown the managed object is gone with it; only the native link is dropped.
        if (IsMonoInitialized())
            GetWrapperFields(instance)->instanceID = 0;
        SetCachedManagedObject(nullptr);
    }
    // Only the GUI ID list's managed object goes; the list and its IDs stay.
    ReleaseIDListObject(m_GUIIDList);
    ClearCachedTables();
    m_ScriptType = kScriptTypeNotInitialized;
}

void MonoBehaviour::ClearCachedTables()
{
    m_Class = nullptr;
    m_Methods = nullptr;
    m_CodeSource = nullptr;
    m_MethodMap = nullptr;
}

void MonoBehaviour::DropScriptInstance()
{
    if (!GetInstance())
        return;
    // Every delayed call aimed at this behaviour is cancelled before the instance goes.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelAllCallDelayed(this);
    ReleaseMonoInstance();
}

// ---- Calls into the script ----

void MonoBehaviour::CallMethod(MonoMethod* method)
{
    MonoObject* instance = GetInstance();
    if (!method || !instance)
        return;
    MonoException* exception = nullptr;
    const int instanceID = GetInstanceID();
    // Called through the runtime, with no compiled code pointer.
    InvokeMethodDirectOrRuntime(method, nullptr, instance, &exception);
    LogExceptionAgainst(exception, instanceID);
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    if (!m_Class || !name)
        return false;
    // Looked up on the class by name, not in the cached method map.
    MonoMethod* method = FindParameterlessInstanceMethod(m_Class, name);
    if (!method)
        return false;
    CallMethod(method);
    return true;
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    MonoMethod* method = GetMethod(slot);
    if (!method || !IsActive())
        return;
    MonoException* exception = nullptr;
    const int instanceID = GetInstanceID();
    // The slot's compiled code comes from the script, which is known to be set because a method
    // resolved.
    InvokeMethodDirectOrRuntime(method, m_CodeSource->GetCompiledCode(slot), GetInstance(), &exception);
    LogExceptionAgainst(exception, instanceID);
}

void MonoBehaviour::CallAwake()
{
    if (m_DidAwake || !GetInstance() || !IsActive())
        return;
    // The flag is set before the call, so a re-entrant or throwing Awake never runs a second time.
    m_DidAwake = true;
    CallUpdateMethod(kSlotAwake);
}

bool MonoBehaviour::CallStart()
{
    if (m_DidStart)
        return true;
    // As with Awake, Start is marked first and runs at most once, even if it fails.
    m_DidStart = true;
    const int instanceID = GetInstanceID();
    // Both Start slots go through InvokeMethodOrCoroutine; the second is skipped when the first
    // destroyed the behaviour.
    if (MonoMethod* main = GetMethod(kSlotCoroutineMain))
        InvokeMethodOrCoroutine(main, nullptr);
    if (!StillExists(instanceID, this))
        return false;
    if (MonoMethod* start = GetMethod(kSlotCoroutineStart))
        InvokeMethodOrCoroutine(start, nullptr);
    // False means the behaviour was destroyed during Start; the update methods then skip their own
    // call.
    return StillExists(instanceID, this);
}

bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (!GetInstance() || !GetScript())
        return true;
    // Only scriptable-object types get OnDisable before unloading. The answer is whether the
    // instance is still alive afterwards.
    if (m_ScriptType == kScriptTypeScriptableObjectDerived || m_ScriptType == kScriptTypeEditorScriptableObject)
    {
        // OnDisable may destroy the object itself; then there is nothing left to unload and it is not touched again.
        const int instanceID = GetInstanceID();
        CallMethod(GetMethod(kSlotOnDisable));
        if (!StillExists(instanceID, this))
            return false;
        if (IsInstanceAlive())
            CallMethod(GetMethod(kSlotOnDisableInternal));
        if (!StillExists(instanceID, this))
            return false;
    }
    return IsInstanceAlive();
}

// ---- Life cycle ----

void MonoBehaviour::DidLoad(int mode)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateSupportedMessages();
    // Enabling runs Awake and OnEnable, which may destroy this behaviour.
    const int instanceID = GetInstanceID();
    // The base class's load may enable the behaviour, which runs script code.
    Super::DidLoad(mode);
    if (!StillExists(instanceID, this))
        return;
    if (IsInstanceAlive() && !m_DidAwake)
    {
        if (IsActive())
        {
            // A behaviour just created or activated wakes at once; one loaded from data wakes at
            // the next delayed-call update.
            if (mode & (kDidLoadCreated | kDidLoadActivated))
                CallAwake();
            else
                ScheduleAwake();
        }
        else if (!GetGameObjectPtr() && (m_ScriptType == kScriptTypeScriptableObjectDerived ||
                                         m_ScriptType == kScriptTypeEditorScriptableObject))
        {
            // A scriptable object without a game object is marked awake and gets OnEnable before
            // Awake. Awake is skipped if OnEnable destroyed it.
            m_DidAwake = true;
            CallMethod(GetMethod(kSlotOnEnable));
            if (StillExists(instanceID, this))
                CallMethod(GetMethod(kSlotAwake));
        }
    }
    if (!StillExists(instanceID, this))
        return;
    bool fromFile = (mode & kDidLoadFromMainThread) != 0;
    bool plainBehaviourWithoutGameObject = m_ScriptType == kScriptTypeMonoBehaviourDerived && !GetGameObjectPtr();
    // The validate slot is skipped for loads with the main-thread flag and for a plain
    // MonoBehaviour without a game object.
    if (!fromFile && IsInstanceAlive() && !plainBehaviourWithoutGameObject)
        CallMethod(GetMethod(kSlotValidate));
}

void MonoBehaviour::ScheduleAwake()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CallDelayed(&AwakeCallback, this, kAwakeDelay, nullptr, 0.0F, nullptr, kStartupModes);
}

void MonoBehaviour::AddToManager()
{
    if (!GetInstance())
        return;
    int order = 0;
    if (MonoScript* script = GetScript())
        order = script->GetExecutionOrder();
    // Start is scheduled before the alive check, so it stays pending even when the instance is
    // dead.
    if (GetMethod(kSlotCoroutineStart) || GetMethod(kSlotCoroutineMain))
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CallDelayed(&StartCallback, this, kStartDelay, nullptr, 0.0F, nullptr, kStartupModes);
    if (!IsInstanceAlive())
        return;
    // Each update list gets the behaviour only when the script has that method, ordered by the
    // script's execution order.
    if (GetMethod(kSlotUpdate))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kSlotFixedUpdate))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kSlotLateUpdate))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kSlotRenderObject))
        ListNode::InsertBefore(GetRenderObjectScripts(), m_RenderObjectNode);
    if (GetMethod(kSlotRenderImage))
        AddToCameraImageFilters();
    if (GetMethod(kSlotOnEnable))
    {
        const int instanceID = GetInstanceID();
        // Awake runs before OnEnable. Awake may destroy the behaviour, kill its instance or
        // disable it, and any of these skips OnEnable.
        CallAwake();
        if (!StillExists(instanceID, this) || !IsInstanceAlive() || !GetEnabled())
            return;
        CallUpdateMethod(kSlotOnEnable);
        if (!StillExists(instanceID, this))
            return;
    }
    // The GUI list is joined last, only after OnEnable ran without killing the instance.
    if (IsInstanceAlive() && GetMethod(kSlotGUI))
        ListNode::InsertBefore(GetGUIScripts(), m_GUINode);
}

void MonoBehaviour::RemoveFromManager()
{
    // The behaviour leaves every list before any script runs, so it gets no further updates once
    // OnDisable starts.
    ListNode::RemoveFromList(m_UpdateNode);
    ListNode::RemoveFromList(m_FixedUpdateNode);
    ListNode::RemoveFromList(m_LateUpdateNode);
    ListNode::RemoveFromList(m_GUINode);
    ListNode::RemoveFromList(m_RenderObjectNode);
    RemoveFromCameraImageFilters();
    if (!GetInstance())
        return;
    const int instanceID = GetInstanceID();
    // OnDisable runs only for a behaviour that woke up. Each script call is followed by an
    // existence check.
    if (IsInstanceAlive() && m_DidAwake)
        CallMethod(GetMethod(kSlotOnDisable));
    if (!StillExists(instanceID, this))
        return;
    if (IsInstanceAlive() && m_DidAwake)
        CallMethod(GetMethod(kSlotOnDisableInternal));
    if (!StillExists(instanceID, this))
        return;
    // A Start that was scheduled but has not run yet is cancelled.
    if (IsInstanceAlive() && (GetMethod(kSlotCoroutineStart) || GetMethod(kSlotCoroutineMain)))
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(this, &StartCallback, nullptr, nullptr);
}

void MonoBehaviour::Deactivate(int mode)
{
    // Coroutines survive a level-load deactivation and stop on every other kind.
    if (mode != kDeactivateLevelLoad)
        StopAllCoroutines();
    Super::Deactivate(mode);
}

void MonoBehaviour::WillDestroyComponent()
{
    // A second destruction of the same behaviour is refused with an error.
    if (m_IsDestroying)
    {
        ReportLogMessage("DestroyImmediate should not be called on the same game object when destroying a "
                         "MonoBehaviour",
                         0, OXBEL_LOG_FILE, __LINE__, kLogModeError, 0);
        return;
    }
    m_IsDestroying = true;
    Super::WillDestroyComponent();
    // A behaviour that never woke gets no OnDisable or OnDestroy.
    if (!GetInstance() || !m_DidAwake)
        return;
    if (m_ScriptType == kScriptTypeScriptableObjectDerived || m_ScriptType == kScriptTypeEditorScriptableObject)
    {
        CallMethod(GetMethod(kSlotOnDisable));
        if (IsInstanceAlive())
            CallMethod(GetMethod(kSlotOnDisableInternal));
    }
    // OnDestroy comes after the scriptable-object OnDisable calls, and only while the instance is
    // still alive.
    if (IsInstanceAlive())
        CallMethod(GetMethod(kSlotOnDestroy));
}

void MonoBehaviour::Update()
{
    if (!GetInstance())
        return;
    // Start runs lazily before the first update of any kind; false means the behaviour is gone.
    if (CallStart())
        CallUpdateMethod(kSlotUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    if (!GetInstance())
        return;
    if (CallStart())
        CallUpdateMethod(kSlotFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    if (!GetInstance())
        return;
    if (CallStart())
        CallUpdateMethod(kSlotLateUpdate);
}

// ---- Messages ----

int MonoBehaviour::GetSupportedMessages()
{
    if (!GetInstance())
        return 0;
    const MessageHandler& handler = GetMessageHandler();
    auto has = [&](const char* name)
    {
        int messageID = handler.MessageNameToID(name);
        // A message's method slot is kMessageSlotsStart plus its ID; an unknown name gives a
        // negative ID and counts as absent.
        return messageID >= 0 && GetMethod(kMessageSlotsStart + messageID) != nullptr;
    };
    int mask = 0;
    if (has("OnCollisionStay"))
        mask |= 0x1;
    // Collision enter and exit share one bit.
    if (has("OnCollisionEnter") || has("OnCollisionExit"))
        mask |= 0x2;
    if (has("OnWillRenderObject"))
        mask |= 0x10;
    return mask;
}

bool MonoBehaviour::CanHandleMessage(Object* receiver, int messageID, MessageData&)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    return behaviour->GetInstance() && behaviour->GetMethod(kMessageSlotsStart + messageID);
}

void MonoBehaviour::HandleMessage(Object* receiver, int messageID, MessageData& data)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(receiver);
    MonoObject* instance = behaviour->GetInstance();
    MonoMethod* method = behaviour->GetMethod(kMessageSlotsStart + messageID);
    if (!instance || !method)
        return;
    MessageIdentifier message = GetMessageHandler().CopyMessageIdentifier(messageID);
    // Messages marked kDontSendToDisabled skip a disabled behaviour.
    if (!behaviour->GetEnabled() && message.HasOption(kDontSendToDisabled))
        return;

    void* argument = nullptr;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (mono_signature_get_param_count(signature) > 0)
    {
        void* iterator = nullptr;
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        int typeCode = mono_type_get_type(parameterType);
        // A primitive parameter, or an int payload, gets the address of the payload word itself.
        if ((typeCode >= MONO_TYPE_BOOLEAN && typeCode <= MONO_TYPE_R8) || data.type == kMessageParameterInt)
            argument = &data.data; // the value word holds the int, bool or float bits at its start
        else if (data.type == kMessageParameterCollision)
            argument = CreateScriptCollision(*static_cast<const ContactRecord*>(data.GetPointer()));
        else if (data.type == kMessageParameterControllerHit)
        {
            MonoObject* hit = static_cast<MonoObject*>(data.GetPointer());
            MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
            // A hit of the wrong class is reported and the call skipped; a null hit passes as
            // null.
            if (hit && !mono_object_isinst(hit, parameterClass))
            {
                ReportLogMessageString(Format("%s couldn't be called because the expected parameter %s doesn't "
                                              "match %s.",
                                              mono_method_get_name(method),
                                              mono_class_get_name(mono_object_get_class(hit)),
                                              mono_class_get_name(parameterClass)),
                                       0, OXBEL_LOG_FILE, __LINE__, kLogModeError, behaviour->GetInstanceID());
                return;
            }
            argument = hit;
        }
        else
            argument = GetManagedWrapper(data.GetObject());
    }
    void* arguments[] = {argument};
    MonoException* exception = nullptr;
    const int instanceID = behaviour->GetInstanceID();
    // Called through the runtime directly, so any return value comes back as an object.
    MonoObject* returned = mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(&exception));
    if (exception)
    {
        LogExceptionAgainst(exception, instanceID);
        return;
    }
    // A non-null return value becomes a coroutine, but only while the behaviour still exists.
    if (returned && InstanceIDToObject(instanceID) == behaviour)
        behaviour->CreateCoroutine(method, returned);
}

// ---- Class set-up ----

void MonoBehaviour::InitializeClass()
{
    // One handler pair serves every message sent to this class; CanHandleMessage filters receivers
    // without an instance or method.
    RegisterAllMessagesHandler(ClassID(MonoBehaviour), &MonoBehaviour::HandleMessage, &MonoBehaviour::CanHandleMessage);
    InstallScriptComponentHooks();
}

void MonoBehaviour::CleanupClass()
{
    // Undoes the hook installation done in InitializeClass.
    UninstallScriptComponentHooks();
}
