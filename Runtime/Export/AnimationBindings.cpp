// Internal calls of animation: animation components, curves and events.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCommonClasses.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/WrapperConversion.h"

namespace
{
// Converts the managed wrapper to its Animation and dereferences it, so every Animation_ call
// below expects a wrapper with a live native object.
Animation& SelfAnimation(MonoObject* self)
{
    return *WrapperToObject<Animation>(self);
}

bool Animation_IsPlaying(MonoObject* self, MonoString* name)
{
    Animation& animation = SelfAnimation(self);
    return animation.IsPlaying(MonoStringToStdString(name));
}

// A name without state is reported by the component; scripts always get true.
bool Animation_Play(MonoObject* self, MonoString* name, int playMode)
{
    Animation& animation = SelfAnimation(self);
    animation.Play(MonoStringToStdString(name), playMode);
    return true;
}

void Animation_Blend(MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    Animation& animation = SelfAnimation(self);
    animation.Blend(MonoStringToStdString(name), targetWeight, fadeLength);
}

MonoObject* Animation_GetStateAtIndex(MonoObject* self, int index)
{
    AnimationState* state = SelfAnimation(self).GetStateAtIndex(index);
    // A null state raises a script exception. The managed state class comes from the mono manager
    // and is null when there is no manager.
    if (!state)
        RaiseOxbelException("Animation State out of bounds!");
    MonoManager* manager = GetMonoManagerPtr();
    return TrackedReferenceToMono(state, manager ? manager->GetCommonClass(kCommonAnimationState) : nullptr);
}

int Animation_GetStateCount(MonoObject* self)
{
    // Together with GetStateAtIndex, this lets scripts enumerate states from 0 to count minus 1.
    return SelfAnimation(self).GetStateCount();
}

// A managed AnimationCurve holds its native curve's address in its first field.
AnimationCurve& Curve(MonoObject* self)
{
    // Every AnimationCurve_ call reads its curve through here, so each relies on Init having
    // stored a curve in that field.
    return *static_cast<AnimationCurve*>(NativeRecordField(self));
}

// Index-taking calls change nothing for an index outside the keys.
void CheckKeyIndex(MonoObject* self, int index)
{
    // Example: with three keys, indices 0 to 2 pass, while 3 or -1 raise.
    if (index < 0 || index >= Curve(self).GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "");
}

// Pairs with the new in AnimationCurve_Init; it serves both as the tracked release function and as
// the function the finalizer hands to the main thread.
void DeleteCurve(void* curve)
{
    delete static_cast<AnimationCurve*>(curve);
}

void SetKeysFromArray(AnimationCurve& curve, MonoArray* keys)
{
    int count = GetMonoArrayLengthOrZero(keys);
    // Elements are fetched only for a positive count, so an empty array passes null with zero.
    // Managed elements are read in place as native Keyframe records, so both layouts must match.
    const Keyframe* elements =
        count > 0 ? static_cast<const Keyframe*>(GetMonoArrayElements(keys, sizeof(Keyframe))) : nullptr;
    curve.SetKeys(elements, count);
}

void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    // The curve is tracked before its address goes into the managed field. A null key array leaves
    // the curve with no keys.
    AnimationCurve* curve = new AnimationCurve();
    TrackNativeRecord(&DeleteCurve, curve);
    NativeRecordField(self) = curve;
    if (keys)
        SetKeysFromArray(*curve, keys);
}

// Called by the finalizer, on the collector's thread: the curve goes on the main thread. One left at runtime
// shutdown was released then already.
void AnimationCurve_Cleanup(MonoObject* self)
{
    void* curve = NativeRecordField(self);
    // Only a curve that is still tracked is queued for deletion. A false untrack means it was
    // already released, which keeps it from being deleted twice.
    if (curve && UntrackNativeRecord(curve))
        ReleaseNativeRecordOnMainThread(&DeleteCurve, curve);
}

float AnimationCurve_Evaluate(MonoObject* self, float time)
{
    return Curve(self).Evaluate(time);
}

int AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    return Curve(self).AddKeyWithSmoothing(time, value);
}

int AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const Keyframe* key)
{
    return Curve(self).AddKey(*key);
}

int AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    CheckKeyIndex(self, index);
    return Curve(self).MoveKey(index, *key);
}

void AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    CheckKeyIndex(self, index);
    // Removes the single key in the range from index to index + 1.
    Curve(self).RemoveKeys(index, index + 1);
}

int AnimationCurve_get_length(MonoObject* self)
{
    // This is the same bound CheckKeyIndex tests against.
    return Curve(self).GetKeyCount();
}

void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    SetKeysFromArray(Curve(self), keys);
}

Keyframe AnimationCurve_GetKey_Internal(MonoObject* self, int index)
{
    CheckKeyIndex(self, index);
    return Curve(self).GetKey(index);
}

MonoArray* AnimationCurve_GetKeys(MonoObject* self)
{
    const AnimationCurve& curve = Curve(self);
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* keyClass = manager ? manager->GetCommonClass(kCommonKeyframe) : nullptr;
    // Builds a managed array from the curve's key buffer and count. The element class is null when
    // there is no mono manager.
    return CreateMonoArrayFromBuffer(curve.GetKeys().data(), curve.GetKeyCount(), keyClass);
}

void AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    CheckKeyIndex(self, index);
    // Uses the same range check as the other index-taking calls before smoothing one key's
    // tangents.
    Curve(self).SmoothTangents(index, weight);
}

int AnimationCurve_get_preWrapMode(MonoObject* self)
{
    // Wrap modes cross as plain ints in both directions, and no value is checked here.
    return Curve(self).GetPreInfinity();
}

void AnimationCurve_set_preWrapMode(MonoObject* self, int wrapMode)
{
    Curve(self).SetPreInfinity(wrapMode);
}

int AnimationCurve_get_postWrapMode(MonoObject* self)
{
    return Curve(self).GetPostInfinity();
}

void AnimationCurve_set_postWrapMode(MonoObject* self, int wrapMode)
{
    Curve(self).SetPostInfinity(wrapMode);
}

void DeleteAnimationEvent(void* record)
{
    delete static_cast<AnimationEvent*>(record);
}

// The finalizer's release: frees the record the managed event owns. The wrappers that event calls lend the clip's
// record to hold none once the call ends, so this never reaches a clip's record.
void AnimationEvent_Destroy(MonoObject* self)
{
    if (void* record = NativeRecordField(self))
        ReleaseNativeRecordOnMainThread(&DeleteAnimationEvent, record);
}

// Each entry pairs a managed method name, which must match exactly, with its native function.
const InternalCallEntry kAnimationEntries[] = {
    {"OxbelEngine.Animation::IsPlaying", OXBEL_INTERNAL_CALL(Animation_IsPlaying)},
    {"OxbelEngine.Animation::Play", OXBEL_INTERNAL_CALL(Animation_Play)},
    {"OxbelEngine.Animation::Blend", OXBEL_INTERNAL_CALL(Animation_Blend)},
    {"OxbelEngine.Animation::GetStateAtIndex", OXBEL_INTERNAL_CALL(Animation_GetStateAtIndex)},
    {"OxbelEngine.Animation::GetStateCount", OXBEL_INTERNAL_CALL(Animation_GetStateCount)},
};
const InternalCallEntry kAnimationCurveEntries[] = {
    {"OxbelEngine.AnimationCurve::Cleanup", OXBEL_INTERNAL_CALL(AnimationCurve_Cleanup)},
    {"OxbelEngine.AnimationCurve::Evaluate", OXBEL_INTERNAL_CALL(AnimationCurve_Evaluate)},
    {"OxbelEngine.AnimationCurve::AddKey", OXBEL_INTERNAL_CALL(AnimationCurve_AddKey)},
    {"OxbelEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal",
     OXBEL_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_AddKey_Internal)},
    {"OxbelEngine.AnimationCurve::INTERNAL_CALL_MoveKey", OXBEL_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_MoveKey)},
    {"OxbelEngine.AnimationCurve::RemoveKey", OXBEL_INTERNAL_CALL(AnimationCurve_RemoveKey)},
    {"OxbelEngine.AnimationCurve::get_length", OXBEL_INTERNAL_CALL(AnimationCurve_get_length)},
    {"OxbelEngine.AnimationCurve::SetKeys", OXBEL_INTERNAL_CALL(AnimationCurve_SetKeys)},
    {"OxbelEngine.AnimationCurve::GetKey_Internal", OXBEL_INTERNAL_CALL(AnimationCurve_GetKey_Internal)},
    {"OxbelEngine.AnimationCurve::GetKeys", OXBEL_INTERNAL_CALL(AnimationCurve_GetKeys)},
    {"OxbelEngine.AnimationCurve::SmoothTangents", OXBEL_INTERNAL_CALL(AnimationCurve_SmoothTangents)},
    {"OxbelEngine.AnimationCurve::get_preWrapMode", OXBEL_INTERNAL_CALL(AnimationCurve_get_preWrapMode)},
    {"OxbelEngine.AnimationCurve::set_preWrapMode", OXBEL_INTERNAL_CALL(AnimationCurve_set_preWrapMode)},
    {"OxbelEngine.AnimationCurve::get_postWrapMode", OXBEL_INTERNAL_CALL(AnimationCurve_get_postWrapMode)},
    {"OxbelEngine.AnimationCurve::set_postWrapMode", OXBEL_INTERNAL_CALL(AnimationCurve_set_postWrapMode)},
    {"OxbelEngine.AnimationCurve::Init", OXBEL_INTERNAL_CALL(AnimationCurve_Init)},
};
const InternalCallEntry kAnimationEventEntries[] = {
    {"OxbelEngine.AnimationEvent::Destroy", OXBEL_INTERNAL_CALL(AnimationEvent_Destroy)},
};
} // namespace

// The counts 5, 16 and 1 equal the table lengths above, so adding or removing an entry means
// changing its count here.
extern const InternalCallClass kAnimationInternalCalls = {"Animation", kAnimationEntries, 5};
extern const InternalCallClass kAnimationCurveInternalCalls = {"AnimationCurve", kAnimationCurveEntries, 16};
extern const InternalCallClass kAnimationEventInternalCalls = {"AnimationEvent", kAnimationEventEntries, 1};
