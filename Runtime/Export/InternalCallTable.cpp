/*
 * Collects the per-class call tables defined in the binding files into one array of pointers and
 * exposes it with its length. GetInternalCallCount adds up each class's own count field rather
 * than measuring its entries array, so the total is only as right as those hand-written counts.
 */
#include "Runtime/Export/InternalCallTable.h"

namespace
{
// This is why kiPhoneKeyboardInternalCalls sits between Input and Light, and Renderer comes before
// RenderTexture; a new class must go in at its place in that order.
const InternalCallClass* const kInternalCallClasses[] = {
    &kAnimationInternalCalls,
    &kAnimationCurveInternalCalls,
    &kAnimationEventInternalCalls,
    &kApplicationInternalCalls,
    &kAsyncOperationInternalCalls,
    &kAudioClipInternalCalls,
    &kAudioSourceInternalCalls,
    &kBehaviourInternalCalls,
    &kBoxColliderInternalCalls,
    &kCameraInternalCalls,
    &kCapsuleColliderInternalCalls,
    &kColliderInternalCalls,
    &kComponentInternalCalls,
    &kCoroutineInternalCalls,
    &kDebugInternalCalls,
    &kGameObjectInternalCalls,
    &kGizmosInternalCalls,
    &kGraphicsInternalCalls,
    &kGUIInternalCalls,
    &kGUIClipInternalCalls,
    &kGUISettingsInternalCalls,
    &kGUIStyleInternalCalls,
    &kGUITextInternalCalls,
    &kGUITextureInternalCalls,
    &kGUIUtilityInternalCalls,
    &kIDListInternalCalls,
    &kInputInternalCalls,
    &kiPhoneKeyboardInternalCalls,
    &kiPhoneSettingsInternalCalls,
    &kLightInternalCalls,
    &kMaterialInternalCalls,
    &kMatrix4x4InternalCalls,
    &kMeshInternalCalls,
    &kMeshColliderInternalCalls,
    &kMeshFilterInternalCalls,
    &kMonoBehaviourInternalCalls,
    &kObjectInternalCalls,
    &kOxbelLogWriterInternalCalls,
    &kParticleEmitterInternalCalls,
    &kPhysicsInternalCalls,
    &kPlayerPrefsInternalCalls,
    &kQuaternionInternalCalls,
    &kRandomInternalCalls,
    &kRendererInternalCalls,
    &kRenderTextureInternalCalls,
    &kResourcesInternalCalls,
    &kRigidbodyInternalCalls,
    &kScreenInternalCalls,
    &kScriptableObjectInternalCalls,
    &kSkinnedMeshRendererInternalCalls,
    &kSphereColliderInternalCalls,
    &kTextAssetInternalCalls,
    &kTextureInternalCalls,
    &kTexture2DInternalCalls,
    &kTimeInternalCalls,
    &kTransformInternalCalls,
    &kWWWInternalCalls,
};
} // namespace

// classCount must point to writable storage; its value comes from sizeof, so it always tracks this
// array.
const InternalCallClass* const* GetInternalCallClasses(int* classCount)
{
    *classCount = static_cast<int>(sizeof(kInternalCallClasses) / sizeof(kInternalCallClasses[0]));
    return kInternalCallClasses;
}

int GetInternalCallCount()
{
    // Gizmos adds 4 and Camera 7, for example, straight from their count fields.
    int total = 0;
    for (const InternalCallClass* klass : kInternalCallClasses)
        total += klass->count;
    return total;
}
