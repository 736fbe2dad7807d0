// Internal calls of animation: animation components, curves and events.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(Animation_IsPlaying, "OxbelEngine.Animation::IsPlaying")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Animation_Play, "OxbelEngine.Animation::Play")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Animation_Blend, "OxbelEngine.Animation::Blend")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Animation_GetStateAtIndex, "OxbelEngine.Animation::GetStateAtIndex")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Animation_GetStateCount, "OxbelEngine.Animation::GetStateCount")

OXBEL_RELEASE_INTERNAL_CALL_STUB(AnimationCurve_Cleanup)
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_Evaluate, "OxbelEngine.AnimationCurve::Evaluate")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_AddKey, "OxbelEngine.AnimationCurve::AddKey")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_AddKey_Internal, "OxbelEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_MoveKey, "OxbelEngine.AnimationCurve::INTERNAL_CALL_MoveKey")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_RemoveKey, "OxbelEngine.AnimationCurve::RemoveKey")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_get_length, "OxbelEngine.AnimationCurve::get_length")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_SetKeys, "OxbelEngine.AnimationCurve::SetKeys")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_GetKey_Internal, "OxbelEngine.AnimationCurve::GetKey_Internal")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_GetKeys, "OxbelEngine.AnimationCurve::GetKeys")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_SmoothTangents, "OxbelEngine.AnimationCurve::SmoothTangents")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_get_preWrapMode, "OxbelEngine.AnimationCurve::get_preWrapMode")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_set_preWrapMode, "OxbelEngine.AnimationCurve::set_preWrapMode")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_get_postWrapMode, "OxbelEngine.AnimationCurve::get_postWrapMode")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_set_postWrapMode, "OxbelEngine.AnimationCurve::set_postWrapMode")
OXBEL_UNAVAILABLE_INTERNAL_CALL(AnimationCurve_Init, "OxbelEngine.AnimationCurve::Init")

OXBEL_RELEASE_INTERNAL_CALL_STUB(AnimationEvent_Destroy)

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
    {"OxbelEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", OXBEL_INTERNAL_CALL(AnimationCurve_INTERNAL_CALL_AddKey_Internal)},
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

extern const InternalCallClass kAnimationInternalCalls = {"Animation", kAnimationEntries, 5};
extern const InternalCallClass kAnimationCurveInternalCalls = {"AnimationCurve", kAnimationCurveEntries, 16};
extern const InternalCallClass kAnimationEventInternalCalls = {"AnimationEvent", kAnimationEventEntries, 1};
