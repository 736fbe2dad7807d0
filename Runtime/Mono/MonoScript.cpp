// Turns a script asset's class, assembly and namespace names into a classified class and a
// per-slot method cache. Loading goes through DidLoad or DidLoadThreaded to RebuildFromNames,
// which looks the class up through the scripting manager and calls Rebuild. Rebuild classifies the
// class, builds the name-to-method map from the class and its bases, and passes methods marked as
// remote calls to the RPC hook. It then sizes the two slot tables and fills the fixed event slots
// and the message slots. Each candidate method's signature is checked. A mismatch is reported,
// with the script's and the manager's instance IDs, and the method is left out of its slot.
// Compiled code addresses are resolved lazily per slot by GetCompiledCode.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoScript"
#include "Runtime/Mono/MonoScript.h"

#include <cstdlib>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kLogModeRefusedMethod = kLogModeLog | kLogModeBadScriptSignature; // 0x804

// A code table entry whose method's address has not been looked up yet.
char gCodeNotLookedUpMarker;
// Any address of a private object differs from null, so a null entry can mean "looked up, no
// compiled code" while this marker means "not looked up yet".
void* const kCodeNotLookedUp = &gCodeNotLookedUpMarker;
RPCMethodHook gRPCMethodHook = nullptr;

// Indexed by ScriptMethodSlot. The coroutine slots reuse the names "Start" and "Main", so one
// method can be checked for both a plain slot and a coroutine slot.
const char* const kFixedSlotNames[kMessageSlotsStart] = {"Update",
                                                         "LateUpdate",
                                                         "FixedUpdate",
                                                         "Awake",
                                                         "Start",
                                                         "Main",
                                                         "OnRenderObject",
                                                         "OnEnable",
                                                         "OnDisable",
                                                         "OnDisableINTERNAL",
                                                         "Start",
                                                         "Main",
                                                         "OnRenderImage",
                                                         "OnDrawGizmos",
                                                         "OnGUI",
                                                         "OnValidate",
                                                         "OnSerializeNetworkView",
                                                         "OnNetworkInstantiate",
                                                         "OnDestroy"};

// 0 when no manager exists. It is used as the second object ID of refusal reports.
int ScriptingManagerID()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->GetInstanceID() : 0;
}

bool ReturnsEnumerator(MonoMethod* method)
{
    // Only a return type whose class is exactly the common IEnumerator class counts as a
    // coroutine.
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    MonoClass* enumerator = CommonClass(kCommonIEnumerator);
    return returnType && enumerator && mono_class_from_mono_type(returnType) == enumerator;
}

int ParameterCount(MonoMethod* method)
{
    return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
}

MonoClass* ParameterClass(MonoMethod* method, int index)
{
    // The parameter iterator is advanced index + 1 times, so the last call yields parameter number
    // index. With index 1 on a one-parameter method, the second call yields null and the result is
    // null.
    void* iterator = nullptr;
    MonoType* type = nullptr;
    for (int i = 0; i <= index; ++i)
        type = mono_signature_get_params(mono_method_signature(method), &iterator);
    return type ? mono_class_from_mono_type(type) : nullptr;
}

int ParameterTypeCode(MonoMethod* method)
{
    void* iterator = nullptr;
    // Type code of the first parameter only, 0 when there is none.
    MonoType* type = mono_signature_get_params(mono_method_signature(method), &iterator);
    return type ? mono_type_get_type(type) : 0;
}

// The parameter may be declared as the expected class, any base of it, or System.Object.
bool AcceptsClass(MonoClass* parameter, MonoClass* expected)
{
    // System.Object is accepted before anything else, even when the expected class could not be
    // found. Because interfaces are not checked (last argument 0), a parameter declared as an
    // interface is refused.
    if (parameter == mono_get_object_class())
        return true;
    return parameter && expected && mono_class_is_subclass_of(expected, parameter, 0);
}

const char* ClassNameOrEmpty(MonoClass* klass)
{
    return klass ? mono_class_get_name(klass) : "";
}

void ReportRefusal(const MonoScript& script, const std::string& message)
{
    ReportLogMessageString(message, 0, OXBEL_LOG_FILE, __LINE__, kLogModeRefusedMethod, script.GetInstanceID(),
                           ScriptingManagerID());
}

// Slots whose method must take nothing and may not be a coroutine.
bool IsPlainEventSlot(int slot)
{
    // Slots Update through Awake, RenderObject through OnDisableInternal, DrawGizmos through
    // Validate, and OnDestroy. The Start, Main, coroutine and parameter slots fall outside these
    // ranges.
    return (slot >= kSlotUpdate && slot <= kSlotAwake) ||
           (slot >= kSlotRenderObject && slot <= kSlotOnDisableInternal) ||
           (slot >= kSlotDrawGizmos && slot <= kSlotValidate) || slot == kSlotOnDestroy;
}

// The refusal text of the parameter slots; empty when the method fits.
std::string CheckParameterSlot(int slot, MonoMethod* method)
{
    int count = ParameterCount(method);
    // Only the render-image, network-serialize and network-instantiate slots are passed here by
    // FillFixedSlots.
    if (slot == kSlotRenderImage)
    {
        MonoClass* texture = CommonClass(kCommonRenderTexture);
        if (count != 2)
            return "The function must have exactly 2 parameters.\n";
        if (!AcceptsClass(ParameterClass(method, 0), texture) || !AcceptsClass(ParameterClass(method, 1), texture))
            return Format("The function parameters have to of type: %s and %s\n", ClassNameOrEmpty(texture),
                          ClassNameOrEmpty(texture));
        return "";
    }
    MonoClass* stream = CommonClass(kCommonBitStream);
    MonoClass* info = CommonClass(kCommonNetworkMessageInfo);
    if (slot == kSlotSerializeNetView)
    {
        if (count == 1)
            return AcceptsClass(ParameterClass(method, 0), stream)
                       ? ""
                       : Format("The function parameter has to be of type: %s\n", ClassNameOrEmpty(stream));
        if (count == 2)
            return AcceptsClass(ParameterClass(method, 0), stream) && AcceptsClass(ParameterClass(method, 1), info)
                       ? ""
                       : Format("The function parameters have to of type: %s and %s\n", ClassNameOrEmpty(stream),
                                ClassNameOrEmpty(info));
        // Any count other than 1 or 2 for the network-serialize slot ends here.
        return "The function must have exactly 1 parameter.\n";
    }
    // The only remaining slot is network instantiate, which needs exactly one parameter accepting
    // the network message info class.
    if (count != 1)
        return "The function must have exactly 1 parameter.\n";
    return AcceptsClass(ParameterClass(method, 0), info)
               ? ""
               : Format("The function parameter has to be of type: %s\n", ClassNameOrEmpty(info));
}

// The refusal text of a message method; empty when it fits the message.
std::string CheckMessageMethod(const MessageIdentifier& message, MonoMethod* method)
{
    int count = ParameterCount(method);
    // The checks run in order, and the first one that accepts returns empty text: no parameter, a
    // class named by the message in the OxbelEngine namespace, System.Object, the collision class,
    // an engine class ID, the controller-hit message, then the primitive type codes.
    if (count >= 2)
        return "The message must have 0 or 1 parameters.\n";
    if (count == 0)
        return "";
    int code = message.parameterClassID;
    if (code == kMessageNoParameter)
        return "The message may not have any parameters.\n";
    MonoClass* parameter = ParameterClass(method, 0);
    if (message.scriptParameterName && parameter && strcmp(mono_class_get_namespace(parameter), "OxbelEngine") == 0 &&
        strcmp(mono_class_get_name(parameter), message.scriptParameterName) == 0)
        return "";
    if (parameter == mono_get_object_class())
        return "";
    if (code == kMessageParameterCollision && parameter && parameter == CommonClass(kCommonCollision))
        return "";
    // Codes below kMessageParameterInt are engine class IDs. The method fits when its parameter
    // class maps to an engine ID and IsDerivedFromClassID(code, thatID) holds. A class with no
    // engine ID gives -1 and is refused here.
    if (code < kMessageParameterInt)
    {
        int parameterClassID = GetEngineClassIDOfMonoClass(parameter);
        if (parameterClassID != -1 && IsDerivedFromClassID(code, parameterClassID))
            return "";
    }
    // The controller-hit message accepts any single parameter type.
    if (code == kMessageParameterControllerHit)
        return "";
    int typeCode = ParameterTypeCode(method);
    // Primitive messages compare the declared type code: bool, 32-bit int and 32-bit float only.
    // An int message declared with a long parameter falls through to the refusal.
    if ((typeCode == MONO_TYPE_BOOLEAN && code == kMessageParameterBool) ||
        (typeCode == MONO_TYPE_I4 && code == kMessageParameterInt) ||
        (typeCode == MONO_TYPE_R4 && code == kMessageParameterFloat))
        return "";
    std::string expected;
    // When none of the three cases applies, expected stays empty and the text ends right after the
    // colon.
    if (message.scriptParameterName)
        expected = message.scriptParameterName;
    else if (code == kMessageParameterCollision)
        expected = "Collision";
    else if (code < kMessageParameterInt)
        expected = ClassIDToString(code);
    return "This message parameter has to be of type: " + expected + "\n";
}
} // namespace

OXBEL_IMPLEMENT_CLASS(MonoScript)
IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

MonoScript::MonoScript(BaseAllocator* allocator, ObjectCreationMode mode) : TextAsset(allocator, mode) {}

MonoScript::~MonoScript()
{
    // Frees the duplicated method-name keys. The scan then covers every MonoBehaviour object and
    // drops only the instances whose script ID equals this script's.
    ClearMethodMap();
    std::vector<Object*> behaviours;
    FindObjectsOfType(ClassID(MonoBehaviour), &behaviours);
    for (Object* object : behaviours)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetScriptInstanceID() == GetInstanceID())
            behaviour->DropScriptInstance();
    }
}

template <class TransferFunction> void MonoScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Version 3 and the flag arguments are passed to the transfer unchanged; the four fields
    // follow the base class's data.
    transfer.SetVersion(3);
    transfer.Transfer(m_ClassName, "m_ClassName", 0x10);
    transfer.Transfer(m_Namespace, "m_Namespace", 0x10);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", 0x10);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 0x1);
}

void MonoScript::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // A file read by the persistent manager was already rebuilt on the loading thread.
    if (mode & 0x2)
        return;
    RebuildFromNames();
}

void MonoScript::DidLoadThreaded()
{
    RebuildFromNames();
}

void MonoScript::RebuildFromNames()
{
    // Tools and tests load script assets without a scripting runtime: such a script has no class.
    MonoManager* manager = IsMonoInitialized() ? GetMonoManagerPtr() : nullptr;
    Rebuild(manager ? manager->GetMonoClass(m_ClassName, m_Namespace, m_AssemblyName) : nullptr);
}

void MonoScript::Rebuild(MonoClass* klass)
{
    // The tables and the class are cleared first, so a class that is not found leaves empty slot
    // tables. A script with no class makes FindMethod return null.
    m_Methods.clear();
    m_Code.clear();
    m_Class = nullptr;
    if (!klass)
    {
        m_ScriptType = kScriptTypeClassNotFound;
        return;
    }
    m_Class = klass;
    // An abstract class keeps m_Class but gets no slot tables.
    if (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT)
    {
        m_ScriptType = kScriptTypeClassIsAbstract;
        return;
    }
    MonoClass* behaviourClass = CommonClass(kCommonMonoBehaviour);
    MonoClass* scriptableClass = CommonClass(kCommonScriptableObject);
    // MonoBehaviour is tested before ScriptableObject. Interfaces count in both tests (last
    // argument 1).
    if (behaviourClass && mono_class_is_subclass_of(klass, behaviourClass, 1))
        m_ScriptType = kScriptTypeMonoBehaviourDerived;
    else if (scriptableClass && mono_class_is_subclass_of(klass, scriptableClass, 1))
        m_ScriptType = kScriptTypeScriptableObjectDerived;
    else
    {
        // A class deriving from neither base is given the editor-script type and gets no slot
        // tables.
        m_ScriptType = kScriptTypeEditorScript;
        return;
    }
    // An editor-flagged script keeps a method cache only when its class is
    // ScriptableObject-derived.
    if (m_IsEditorScript)
    {
        if (m_ScriptType != kScriptTypeScriptableObjectDerived)
        {
            m_ScriptType = kScriptTypeEditorScript;
            return;
        }
        m_ScriptType = kScriptTypeEditorScriptableObject;
    }

    FillMethodMap();
    MonoClass* rpcClass = CommonClass(kCommonRPC);
    // The hook sees each distinct method name once, because overloads collapse into one map entry.
    // Scripts rebuilt while no hook is set report none.
    if (gRPCMethodHook && rpcClass)
    {
        for (const MethodMap::value_type& entry : m_MethodMap)
        {
            MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(entry.second);
            if (!attributes)
                continue;
            if (mono_custom_attrs_has_attr(attributes, rpcClass))
                gRPCMethodHook(entry.first);
            mono_custom_attrs_free(attributes);
        }
    }
    // One slot per fixed event, then one per registered message. With 30 messages the tables hold
    // 19 + 30 = 49 entries, and message 5 sits at slot 24.
    size_t slotCount = kMessageSlotsStart + static_cast<size_t>(GetMessageHandler().GetMessageCount());
    m_Methods.assign(slotCount, nullptr);
    m_Code.assign(slotCount, nullptr);
    FillFixedSlots();
    FillMessageSlots();
}

void MonoScript::ClearMethodMap()
{
    // Keys were duplicated with strdup in FillMethodMap, so each is freed before the map forgets
    // it.
    for (const MethodMap::value_type& entry : m_MethodMap)
        free(const_cast<char*>(entry.first));
    m_MethodMap.clear();
}

void MonoScript::FillMethodMap()
{
    ClearMethodMap();
    // The walk goes from the class up through its bases and stops only at
    // OxbelEngine.MonoBehaviour, so the engine base's own methods never enter the map.
    for (MonoClass* klass = m_Class; klass; klass = mono_class_get_parent(klass))
    {
        if (strcmp(mono_class_get_name(klass), "MonoBehaviour") == 0 &&
            strcmp(mono_class_get_namespace(klass), "OxbelEngine") == 0)
            break;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            // Static methods are skipped, so a static Update is never called as an event.
            if (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC)
                continue;
            const char* name = mono_method_get_name(method);
            // The derived class's method wins over a base's of the same name.
            if (m_MethodMap.find(name) == m_MethodMap.end())
                m_MethodMap.insert(MethodMap::value_type(strdup(name), method));
        }
    }
}

void MonoScript::StoreSlot(int slot, MonoMethod* method)
{
    // Only accepted methods reach this function. Slots never stored keep null in both tables from
    // the assign in Rebuild.
    m_Methods[static_cast<size_t>(slot)] = method;
    m_Code[static_cast<size_t>(slot)] = method ? kCodeNotLookedUp : nullptr;
}

void* MonoScript::GetCompiledCode(int slot) const
{
    // A reference into the mutable table, so each slot is looked up at most once, and a null
    // result is stored and not retried. The slot must be below the table size, and the tables are
    // empty when Rebuild found no usable class.
    void*& code = m_Code[static_cast<size_t>(slot)];
    if (code == kCodeNotLookedUp)
        code = GetCompiledMethodPointer(mono_domain_get(), m_Methods[static_cast<size_t>(slot)]);
    return code;
}

void MonoScript::FillFixedSlots()
{
    for (int slot = 0; slot < kMessageSlotsStart; ++slot)
    {
        // A plain Start or Main with no parameters fills both its plain slot and the matching
        // coroutine slot. A coroutine form fills only the coroutine slot, and the coroutine slots
        // refuse only parameters.
        const char* name = kFixedSlotNames[slot];
        MonoMethod* method = FindMethod(name);
        if (!method)
            continue;
        std::string refusal;
        if (slot == kSlotRenderImage || slot == kSlotSerializeNetView || slot == kSlotNetworkInstantiate)
        {
            refusal = CheckParameterSlot(slot, method);
            if (!refusal.empty())
                refusal = Format("Script error: %s.\n", name) + refusal + "The function will be ignored.";
        }
        else if (slot == kSlotStart || slot == kSlotMain)
        {
            // The coroutine form runs through the other Start slot; both slots report nothing here.
            if (ParameterCount(method) != 0 || ReturnsEnumerator(method))
                continue;
        }
        else if (ParameterCount(method) != 0)
            refusal = std::string("Script error: ") + name + "() can not take parameters.";
        else if (IsPlainEventSlot(slot) && ReturnsEnumerator(method))
            refusal = std::string("Script error: ") + name + "() can not be a coroutine.";
        if (!refusal.empty())
        {
            ReportRefusal(*this, refusal);
            continue;
        }
        // A refused method is left out of its slot, so the event is never called for this script.
        StoreSlot(slot, method);
    }
}

void MonoScript::FillMessageSlots()
{
    MessageHandler& handler = GetMessageHandler();
    int count = handler.GetMessageCount();
    for (int id = 0; id < count; ++id)
    {
        MessageIdentifier message = handler.CopyMessageIdentifier(id);
        // Messages that are not sent to scripts, or have no name, are skipped without a report.
        if (!message.HasOption(kSendToScripts) || !message.messageName)
            continue;
        MonoMethod* method = FindMethod(message.messageName);
        if (!method)
            continue;
        std::string refusal = CheckMessageMethod(message, method);
        if (!refusal.empty())
        {
            ReportRefusal(*this, std::string("Script error: ") + message.messageName + "\n" + refusal +
                                     "The message will be ignored.");
            continue;
        }
        // Message ID id maps to slot kMessageSlotsStart + id, matching the table size set in
        // Rebuild.
        StoreSlot(kMessageSlotsStart + id, method);
    }
}

MonoMethod* MonoScript::FindMethod(const char* name) const
{
    // Lookup is by string contents through CStringLess, so the caller's pointer need not match a
    // stored key.
    if (!m_Class || !name)
        return nullptr;
    MethodMap::const_iterator found = m_MethodMap.find(name);
    return found == m_MethodMap.end() ? nullptr : found->second;
}

std::string MonoScript::GetScriptFullClassName() const
{
    // Namespace "A.B" and class "Foo" give "A.B.Foo". An empty namespace gives just "Foo".
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::InitFromClass(MonoClass* klass)
{
    m_ClassName = mono_class_get_name(klass);
    m_Namespace = mono_class_get_namespace(klass);
    if (MonoImage* image = mono_class_get_image(klass))
        if (const char* assembly = mono_image_get_name(image))
            m_AssemblyName = std::string(assembly) + ".dll";
    m_IsEditorScript = false;
}

MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    if (!script)
        return nullptr;
    // Reset comes before InitFromClass so the names are set on a defaulted object. Registering
    // before DidLoad lets the manager know of the script before the name-based rebuild runs.
    script->Reset();
    script->InitFromClass(klass);
    if (MonoManager* manager = GetMonoManagerPtr())
        manager->RegisterScript(script);
    script->DidLoad(kDidLoadCreated);
    // The class is in hand: a name lookup that misses (an assembly outside the manager's list) must not lose it.
    if (!script->GetClass())
        script->Rebuild(klass);
    return script;
}

void SetRPCMethodHook(RPCMethodHook hook)
{
    // Rebuild reads the hook. Scripts rebuilt before it is set are not passed again until their
    // next rebuild.
    gRPCMethodHook = hook;
}
