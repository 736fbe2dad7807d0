#define OXBEL_LOG_FILE "Runtime/Animation/AnimationEvent"
#include "Runtime/Animation/AnimationEvent.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCommonClasses.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void ReportBadSignature(MonoBehaviour& behaviour, MonoMethod* method)
{
    ReportLogMessageString(Format("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                                  "parameters and the parameter can only be: string, float, int, enum, Object and "
                                  "AnimationEvent.",
                                  mono_method_get_name(method), behaviour.GetScriptClassName().c_str()),
                           0, OXBEL_LOG_FILE, 117, kLogModeError, behaviour.GetInstanceID());
}

// The clip's own event record while its clip lives: a function may destroy the clip.
struct ClipRecord
{
    AnimationEvent* record;
    const Object* clip;
    int clipInstanceID;

    AnimationEvent* Get() const
    {
        return record && clip && InstanceIDToObject(clipInstanceID) == clip ? record : nullptr;
    }
};

// The argument list for the method's one parameter. The event argument is a managed AnimationEvent that borrows
// the clip's record, which names the firing state, for the call (and the first run of a coroutine it starts).
struct EventArguments
{
    void* values[1] = {nullptr};
    MonoObject* eventWrapper = nullptr;
};

// False for a signature that is not allowed (reported).
bool ChooseArgument(MonoBehaviour& behaviour, MonoMethod* method, const AnimationEvent& event, const ClipRecord& clip,
                    AnimationState& state, EventArguments& arguments)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    int count = static_cast<int>(mono_signature_get_param_count(signature));
    if (count == 0)
        return true;
    void* iterator = nullptr;
    MonoType* type = count == 1 ? mono_signature_get_params(signature, &iterator) : nullptr;
    int typeCode = type ? mono_type_get_type(type) : -1;
    MonoClass* klass = type ? mono_class_from_mono_type(type) : nullptr;
    if (typeCode == MONO_TYPE_I4 || (typeCode == MONO_TYPE_VALUETYPE && mono_class_is_enum(klass)))
        arguments.values[0] = const_cast<int*>(&event.intParameter);
    else if (typeCode == MONO_TYPE_R4)
        arguments.values[0] = const_cast<float*>(&event.floatParameter);
    else if (typeCode == MONO_TYPE_STRING)
        arguments.values[0] = MonoStringFromStdString(event.data);
    else if (klass && klass == CommonClass(kCommonAnimationEvent))
    {
        AnimationEvent* record = clip.Get();
        if (record)
            record->firingState = &state;
        arguments.eventWrapper = mono_object_new(mono_domain_get(), klass);
        NativeRecordField(arguments.eventWrapper) = record;
        arguments.values[0] = arguments.eventWrapper;
    }
    else if (klass && CommonClass(kCommonObject) && mono_class_is_subclass_of(klass, CommonClass(kCommonObject), false))
    {
        MonoObject* wrapper = GetManagedWrapper(event.objectReferenceParameter.Get());
        // A stored reference of another class than the parameter's would reach the script as a wrong type.
        if (wrapper && !mono_object_isinst(wrapper, klass))
        {
            ReportLogMessageString(Format("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                          mono_method_get_name(method),
                                          mono_class_get_name(mono_object_get_class(wrapper)),
                                          mono_class_get_name(klass)),
                                   0, OXBEL_LOG_FILE, __LINE__, kLogModeError, behaviour.GetInstanceID());
            return false;
        }
        arguments.values[0] = wrapper;
    }
    else
    {
        ReportBadSignature(behaviour, method);
        return false;
    }
    return true;
}

void CallEventFunction(MonoBehaviour& behaviour, MonoMethod* method, const AnimationEvent& event,
                       const ClipRecord& clip, AnimationState& state)
{
    EventArguments arguments;
    if (!ChooseArgument(behaviour, method, event, clip, state, arguments))
        return;
    const int instanceID = behaviour.GetInstanceID();
    MonoException* exception = nullptr;
    MonoObject* returned = mono_runtime_invoke(method, behaviour.GetInstance(), arguments.values,
                                               reinterpret_cast<MonoObject**>(&exception));
    if (exception)
        LogMonoException(exception, instanceID);
    else if (returned && InstanceIDToObject(instanceID) == &behaviour)
        behaviour.CreateCoroutine(method, returned);
    // The record goes back to the clip: a wrapper the script kept reaches nothing, and its finalizer frees nothing.
    if (arguments.eventWrapper)
    {
        NativeRecordField(arguments.eventWrapper) = nullptr;
        if (AnimationEvent* record = clip.Get())
            record->firingState = nullptr;
    }
}
} // namespace

bool FireAnimationEvent(AnimationEvent& clipEvent, AnimationState& state, Animation& animation)
{
    // A function may destroy the clip: its values are copied first, and its record is only touched while it lives.
    const AnimationEvent event = clipEvent;
    const AnimationClip* clip = state.GetClip();
    const ClipRecord record{&clipEvent, clip, clip ? clip->GetInstanceID() : 0};
    GameObject* gameObject = animation.GetGameObjectPtr();
    if (!gameObject || !gameObject->IsActive())
        return true;
    const int animationID = animation.GetInstanceID();
    const int gameObjectID = gameObject->GetInstanceID();
    // The function may destroy anything, so every object is looked up again after each call, by instance ID.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(gameObject->GetComponentPtrAtIndex(i));
        if (!behaviour || !behaviour->GetInstance())
            continue;
        if (MonoMethod* method = behaviour->FindMethod(event.functionName.c_str()))
            CallEventFunction(*behaviour, method, event, record, state);
        if (InstanceIDToObject(animationID) != &animation)
            return false;
        if (InstanceIDToObject(gameObjectID) != gameObject)
            return true;
    }
    return true;
}
