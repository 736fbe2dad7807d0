#pragma once

// The managed classes and methods that the engine uses by name, looked up once per assembly load by the
// scripting manager. The enumerations are in lookup order.

enum CommonClassID : int
{
    kCommonMonoBehaviour,
    kCommonComponent,
    kCommonScriptableObject,
    kCommonVector2,
    kCommonVector3,
    kCommonVector4,
    kCommonRect,
    kCommonQuaternion,
    kCommonMatrix4x4,
    kCommonResolution,
    kCommonParticle,
    kCommonColor,
    kCommonRaycastHit,
    kCommonAnimationState,
    kCommonCollider,
    kCommonCamera,
    kCommonRenderTexture,
    kCommonLayerMask,
    kCommonSerializeField,
    kCommonEnum,
    kCommonIEnumerator,
    kCommonUInt16,
    kCommonUInt32,
    kCommonInt16,
    kCommonInt32,
    kCommonByte,
    kCommonString,
    kCommonSingle,
    kCommonDouble,
    kCommonWaitForSeconds,
    kCommonWaitForFixedUpdate,
    kCommonWaitForEndOfFrame,
    kCommonWWW,
    kCommonIPhoneKeyboard,
    kCommonMesh,
    kCommonCoroutine,
    kCommonCollision,
    kCommonContactPoint,
    kCommonControllerColliderHit,
    kCommonEvent,
    kCommonObject,
    kCommonHideInInspector,
    kCommonSerializePrivateVariables,
    kCommonRPC,
    kCommonHostData,
    kCommonBitStream,
    kCommonNetworkPlayer,
    kCommonNetworkViewID,
    kCommonNetworkMessageInfo,
    kCommonGUIStyle,
    kCommonAnimationCurve,
    kCommonBoneWeight,
    // Looked up after the common methods.
    kCommonAnimationEvent,
    kCommonAssetBundleRequest,
    kCommonAsyncOperation,
    kCommonCacheIndex,
    kCommonCachedFile,
    kCommonKeyframe,
    kCommonIDList,
    kCommonGUIEvent,
    kCommonClassCount
};

enum CommonMethodID : int
{
    kCommonInvokeMember,
    kCommonInvokeStatic,
    kCommonGetRequiredComponents,
    kCommonCheckIsEditorScript,
    kCommonExtractStackTrace,
    kCommonExtractStringFromExceptionInternal,
    kCommonPostprocessStacktrace,
    kCommonBeginGUI,
    kCommonEndGUI,
    kCommonBeginWindows,
    kCommonBeginTabControlSearch,
    kCommonEndTabControlSearch,
    kCommonInternalGetKeyboardControl,
    kCommonInternalSetKeyboardControl,
    kCommonEndWindows,
    kCommonCullAllTerrains,
    kCommonCullAllTerrainsShadowCaster,
    kCommonCallLogCallback,
    kCommonMethodCount
};

// How a common class is found and whether its absence is reported.
enum CommonClassLookup : int
{
    kLookupFromClassIDTable, // class ID 114
    kLookupEngineReported,   // "OxbelEngine" of the engine assembly; absence reported
    kLookupEngineOptional,   // the same, silent
    kLookupCoreLibrary,      // the core library, never reported
};

struct CommonClassEntry
{
    const char* nameSpace;
    const char* name;
    CommonClassLookup lookup;
};

struct CommonMethodEntry
{
    const char* className;
    const char* methodName;
    bool isReported;
};

// Indexed by CommonClassID / CommonMethodID.
const CommonClassEntry& GetCommonClassEntry(int id);
const CommonMethodEntry& GetCommonMethodEntry(int id);
