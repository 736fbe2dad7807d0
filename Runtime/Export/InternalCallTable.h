#pragma once

// The internal calls of the managed engine API: one table per managed class, registered in the order of
// InternalCallTable.cpp (classes by name without regard to case; within a class, in declaration order).

struct InternalCallEntry
{
    const char* managedName; // "OxbelEngine.<Class>::<Method>"
    const void* function;    // <Class>_<Method>
};

struct InternalCallClass
{
    const char* className;
    const InternalCallEntry* entries;
    int count;
};

// Every class in registration order.
const InternalCallClass* const* GetInternalCallClasses(int* classCount);
// The number of internal calls over all classes.
int GetInternalCallCount();

// How the runtime calls an implementation: as a C function of the platform's calling convention, arguments in
// managed order, an instance method's own wrapper first, value types passed by reference as pointers. A
// value-type result (a vector, quaternion, matrix) is returned by value as the C convention returns such a
// struct, so the engine type returned must have the managed type's exact layout and be trivially copyable.
#define OXBEL_INTERNAL_CALL(function) reinterpret_cast<const void*>(&function)

extern const InternalCallClass kAnimationInternalCalls;
extern const InternalCallClass kAnimationCurveInternalCalls;
extern const InternalCallClass kAnimationEventInternalCalls;
extern const InternalCallClass kApplicationInternalCalls;
extern const InternalCallClass kAsyncOperationInternalCalls;
extern const InternalCallClass kAudioClipInternalCalls;
extern const InternalCallClass kAudioSourceInternalCalls;
extern const InternalCallClass kBehaviourInternalCalls;
extern const InternalCallClass kBoxColliderInternalCalls;
extern const InternalCallClass kCameraInternalCalls;
extern const InternalCallClass kCapsuleColliderInternalCalls;
extern const InternalCallClass kColliderInternalCalls;
extern const InternalCallClass kComponentInternalCalls;
extern const InternalCallClass kCoroutineInternalCalls;
extern const InternalCallClass kDebugInternalCalls;
extern const InternalCallClass kGameObjectInternalCalls;
extern const InternalCallClass kGizmosInternalCalls;
extern const InternalCallClass kGraphicsInternalCalls;
extern const InternalCallClass kGUIInternalCalls;
extern const InternalCallClass kGUIClipInternalCalls;
extern const InternalCallClass kGUISettingsInternalCalls;
extern const InternalCallClass kGUIStyleInternalCalls;
extern const InternalCallClass kGUITextInternalCalls;
extern const InternalCallClass kGUITextureInternalCalls;
extern const InternalCallClass kGUIUtilityInternalCalls;
extern const InternalCallClass kIDListInternalCalls;
extern const InternalCallClass kInputInternalCalls;
extern const InternalCallClass kiPhoneKeyboardInternalCalls;
extern const InternalCallClass kiPhoneSettingsInternalCalls;
extern const InternalCallClass kLightInternalCalls;
extern const InternalCallClass kMaterialInternalCalls;
extern const InternalCallClass kMatrix4x4InternalCalls;
extern const InternalCallClass kMeshInternalCalls;
extern const InternalCallClass kMeshColliderInternalCalls;
extern const InternalCallClass kMeshFilterInternalCalls;
extern const InternalCallClass kMonoBehaviourInternalCalls;
extern const InternalCallClass kObjectInternalCalls;
extern const InternalCallClass kOxbelLogWriterInternalCalls;
extern const InternalCallClass kParticleEmitterInternalCalls;
extern const InternalCallClass kPhysicsInternalCalls;
extern const InternalCallClass kPlayerPrefsInternalCalls;
extern const InternalCallClass kQuaternionInternalCalls;
extern const InternalCallClass kRandomInternalCalls;
extern const InternalCallClass kRendererInternalCalls;
extern const InternalCallClass kRenderTextureInternalCalls;
extern const InternalCallClass kResourcesInternalCalls;
extern const InternalCallClass kRigidbodyInternalCalls;
extern const InternalCallClass kScreenInternalCalls;
extern const InternalCallClass kScriptableObjectInternalCalls;
extern const InternalCallClass kSkinnedMeshRendererInternalCalls;
extern const InternalCallClass kSphereColliderInternalCalls;
extern const InternalCallClass kTextAssetInternalCalls;
extern const InternalCallClass kTextureInternalCalls;
extern const InternalCallClass kTexture2DInternalCalls;
extern const InternalCallClass kTimeInternalCalls;
extern const InternalCallClass kTransformInternalCalls;
extern const InternalCallClass kWWWInternalCalls;
