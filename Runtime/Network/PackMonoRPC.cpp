// Turns a remote call, which arrives as a method name plus a bit stream of arguments, into a call
// of a script method. It also runs a script's OnSerializeNetworkView with a managed stream bound
// to a StatePacker. InvokeRPCOnScripts walks the MonoBehaviours of the view's game object and
// hands each one that has a method of that name to UnpackAndInvokeRPC. That function reads one
// argument per parameter through ReadArgument into fixed stack slots, then calls into the runtime.
// The read offset is rewound before each attempt, so every candidate script reads the same
// arguments from their start.
#define OXBEL_LOG_FILE "Runtime/Network/PackMonoRPC"
#include "Runtime/Network/PackMonoRPC.h"

#include <cstring>

#include "Platform/NetKit/BitStream.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/StatePacker.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Arguments live on the stack, where the collector sees the strings and arrays made for them.
constexpr int kMaxParameters = 16;
// Large enough for the biggest value argument: a ManagedMessageInfo is 8 (double) + 4 (sender) +
// 12 (three ids) = 24 bytes, and a Quaternion needs 16.
constexpr size_t kArgumentBytes = 24;

// The managed NetworkViewID and NetworkMessageInfo, field for field.
struct ManagedViewID
{
    uint32_t levelPrefix, id, type;
};
struct ManagedMessageInfo
{
    double timestamp;
    int32_t sender;
    ManagedViewID viewID;
};
static_assert(sizeof(ManagedMessageInfo) <= kArgumentBytes, "argument slots hold a message info");

ManagedViewID ToManaged(const NetworkViewID& id)
{
    // The three numbers are copied in the same order as the managed struct's fields, so the bytes
    // can be memcpy'd straight into an argument slot.
    return ManagedViewID{id.m_LevelPrefix, id.m_ID, id.m_Type};
}

bool HasRPCAttribute(MonoMethod* method)
{
    MonoClass* attribute = CommonClass(kCommonRPC);
    // Without the RPC class the method's attributes are never fetched, and the answer is false.
    MonoCustomAttrInfo* attributes = attribute ? mono_custom_attrs_from_method(method) : nullptr;
    if (!attributes)
        return false;
    bool has = mono_custom_attrs_has_attr(attributes, attribute);
    // The attribute info is freed after the check, whatever the result.
    mono_custom_attrs_free(attributes);
    return has;
}

// Reads a value type argument into slot; false when the type is not one a call can carry or the read failed.
bool ReadValueArgument(MonoClass* klass, BitStream& arguments, const RPCCallInfo& info, unsigned char* slot)
{
    // The packer is made without a baseline, so every value is read in its plain form with no
    // changed bit.
    StatePacker packer(arguments, true);
    if (klass == CommonClass(kCommonNetworkPlayer))
    {
        int player = 0;
        packer.Serialize(player);
        memcpy(slot, &player, sizeof(player));
    }
    else if (klass == CommonClass(kCommonNetworkViewID))
    {
        NetworkViewID id;
        packer.Serialize(id);
        ManagedViewID managed = ToManaged(id);
        memcpy(slot, &managed, sizeof(managed));
    }
    else if (klass == CommonClass(kCommonVector3))
    {
        Vector3f vector;
        packer.Serialize(vector, 0.0f);
        memcpy(slot, &vector, sizeof(vector));
    }
    else if (klass == CommonClass(kCommonQuaternion))
    {
        Quaternionf rotation;
        packer.Serialize(rotation, 0.0f);
        memcpy(slot, &rotation, sizeof(rotation));
    }
    else if (klass == CommonClass(kCommonNetworkMessageInfo))
    {
        // This parameter takes no bits from the stream: it is filled from the call's own info. A
        // method taking (string, NetworkMessageInfo) therefore reads one string from the wire.
        ManagedMessageInfo managed{info.timestamp, info.senderID, ToManaged(info.viewID)};
        memcpy(slot, &managed, sizeof(managed));
    }
    else
        return false;
    return packer.IsReadOk();
}

// A byte[] argument: its length is checked against the message before anything is allocated.
MonoArray* ReadByteArray(BitStream& arguments)
{
    int32_t length = 0;
    // The length must fit in the bits still unread. For example, a length of 10 with 48 unread
    // bits (6 bytes) is refused before any array exists, and so is a negative length.
    if (!arguments.Read(length) || length < 0 || static_cast<size_t>(length) > arguments.GetNumberOfUnreadBits() / 8)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), static_cast<uintptr_t>(length));
    arguments.ReadBytes(mono_array_addr(array, char, 0), static_cast<size_t>(length));
    return array;
}

// Reads the argument of one parameter; false when it does not match or the read failed.
bool ReadArgument(MonoType* type, BitStream& arguments, const RPCCallInfo& info, unsigned char* slot, void*& argument)
{
    StatePacker packer(arguments, true);
    // Values are read into the slot, and the runtime receives a pointer to it; strings and arrays
    // replace that pointer with the managed object.
    argument = slot;
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_BOOLEAN:
    {
        bool value = false;
        packer.Serialize(value);
        *slot = value ? 1 : 0;
        return packer.IsReadOk();
    }
    case MONO_TYPE_I4:
        packer.Serialize(*reinterpret_cast<int*>(slot));
        return packer.IsReadOk();
    case MONO_TYPE_R4:
        packer.Serialize(*reinterpret_cast<float*>(slot), 0.0f);
        return packer.IsReadOk();
    case MONO_TYPE_STRING:
    {
        std::string text;
        if (!arguments.ReadCompressedString(text))
            return false;
        argument = MonoStringFromUTF8(text.c_str());
        return argument != nullptr;
    }
    case MONO_TYPE_SZARRAY:
        // Only byte[] arrays are accepted; an array of any other element type counts as a
        // mismatch.
        if (mono_class_get_element_class(mono_class_from_mono_type(type)) != mono_get_byte_class())
            return false;
        argument = ReadByteArray(arguments);
        return argument != nullptr;
    case MONO_TYPE_VALUETYPE:
        // Value types are recognised by class, so a struct not listed in ReadValueArgument makes
        // the whole call fail.
        return ReadValueArgument(mono_class_from_mono_type(type), arguments, info, slot);
    default:
        return false;
    }
}
} // namespace

bool UnpackAndInvokeRPC(MonoBehaviour& behaviour, MonoMethod* method, BitStream& arguments, const RPCCallInfo& info)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoMethodSignature* signature = mono_method_signature(method);
    int count = static_cast<int>(mono_signature_get_param_count(signature));
    // The slots are zeroed, so bytes a value does not cover stay 0.
    unsigned char slots[kMaxParameters][kArgumentBytes] = {};
    void* argumentPointers[kMaxParameters] = {};
    // A missing instance or more than 16 parameters fails the call before anything is read. The
    // loop stops at the first argument that does not match.
    bool matches = instance && count <= kMaxParameters;
    void* iterator = nullptr;
    for (int i = 0; matches && i < count; ++i)
        matches = ReadArgument(mono_signature_get_params(signature, &iterator), arguments, info, slots[i],
                               argumentPointers[i]);
    if (!matches)
    {
        // The error is reported against the behaviour, and false lets InvokeRPCOnScripts try the
        // next script with the same name.
        ReportLogMessageString(Format("Failed to invoke arriving RPC method because the parameters didn't match the "
                                      "function declaration. '%s' of '%s'.",
                                      mono_method_get_name(method), behaviour.GetScriptClassName().c_str()),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError, behaviour.GetInstanceID());
        return false;
    }
    // The script may destroy its own object in the call: nothing of it is touched afterwards unless it lives.
    const int instanceID = behaviour.GetInstanceID();
    MonoException* exception = nullptr;
    MonoObject* returned =
        mono_runtime_invoke(method, instance, argumentPointers, reinterpret_cast<MonoObject**>(&exception));
    if (exception)
    {
        LogMonoException(exception, instanceID);
        return false;
    }
    // A non-null return value is handed to the behaviour as a coroutine, but only if the instance
    // ID still resolves to this same behaviour after the call.
    if (returned && InstanceIDToObject(instanceID) == &behaviour)
        behaviour.CreateCoroutine(method, returned);
    return true;
}

void InvokeRPCOnScripts(NetworkView& view, const std::string& name, BitStream& arguments, const RPCCallInfo& info)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    if (!gameObject)
        return;
    const int gameObjectID = gameObject->GetInstanceID();
    // The name is copied now so the final error can still name the object if a script destroys it
    // during the loop.
    const std::string gameObjectName = gameObject->GetName();
    // Each invocation attempt rewinds the stream to this offset.
    size_t start = arguments.GetReadOffset();
    bool found = false;
    // The object is looked up again on every pass, so the loop ends as soon as a called script
    // destroys its own game object.
    for (int i = 0; InstanceIDToObject(gameObjectID) == gameObject && i < gameObject->GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = DynamicCastMonoBehaviour(gameObject->GetComponentPtrAtIndex(i));
        if (!behaviour)
            continue;
        MonoMethod* method = behaviour->FindMethod(name.c_str());
        // A component with neither the method nor a managed instance means its script never
        // loaded; the whole call is abandoned.
        if (!method && !behaviour->GetInstance())
        {
            ErrorStringObject(
                Format("RPC call failed because the script couldn't be loaded. The function was '%s'.", name.c_str()),
                gameObject);
            return;
        }
        if (!method)
            continue;
        // A method without the attribute stops the search rather than trying the remaining
        // scripts.
        if (!HasRPCAttribute(method))
        {
            ErrorStringObject(
                Format("RPC call failed because the function '%s' in '%s' does not have the RPC "
                       "attribute. You need to add the RPC attribute in front of the function declaration",
                       name.c_str(), behaviour->GetScriptClassName().c_str()),
                gameObject);
            return;
        }
        found = true;
        arguments.SetReadOffset(start);
        // The first successful invocation ends the call. After a failed one, found stays true, so
        // only the mismatch error is reported.
        if (UnpackAndInvokeRPC(*behaviour, method, arguments, info))
            return;
    }
    if (!found)
        ReportLogMessageString(Format("RPC call failed because the function '%s' does not exist in any script "
                                      "attached to'%s'",
                                      name.c_str(), gameObjectName.c_str()),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError, gameObjectID);
}

void SerializeScriptState(MonoBehaviour& behaviour, StatePacker& packer, const RPCCallInfo& info)
{
    MonoMethod* method = behaviour.GetMethod(kSlotSerializeNetView);
    MonoClass* streamClass = CommonClass(kCommonBitStream);
    MonoObject* instance = behaviour.GetInstance();
    // Inactive behaviours, and scripts without OnSerializeNetworkView, are skipped silently.
    if (!method || !streamClass || !instance || !behaviour.IsActive())
        return;
    MonoObject* stream = mono_object_new(mono_domain_get(), streamClass);
    // The stream's first field is the native pointer, after the object header.
    void** nativePointer = reinterpret_cast<void**>(reinterpret_cast<char*>(stream) + sizeof(void*) * 2);
    *nativePointer = &packer;
    // The info is built the same way as an RPC's NetworkMessageInfo argument and passed by pointer
    // as the second parameter.
    ManagedMessageInfo managed{info.timestamp, info.senderID, ToManaged(info.viewID)};
    void* arguments[] = {stream, &managed};
    MonoException* exception = nullptr;
    // The native pointer is cleared after the call, so a script that kept the stream reaches no
    // packer once the call has returned.
    mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(&exception));
    *nativePointer = nullptr;
    if (exception)
        LogMonoException(exception, behaviour.GetInstanceID());
}
