/*
 * Holds the name tables behind the CommonClassID and CommonMethodID enumerations. Each table is
 * indexed by position, so entry i must describe enum value i, and adding or reordering an enum
 * value requires the same change here. The arrays are sized by the count constants: extra
 * initializers fail to compile, while missing ones are zero-filled by the language and give null
 * names. The accessors only index the tables.
 */
#include "Runtime/Mono/MonoCommonClasses.h"

namespace
{
// Shared namespace of every engine-assembly entry; core-library entries name their own "System"
// namespaces instead.
const char kEngine[] = "OxbelEngine";

// Each entry gives namespace, name and lookup mode in enum order; for example, index 12 is
// kCommonRaycastHit, "RaycastHit" looked up in the engine namespace without reporting its absence.
const CommonClassEntry kCommonClasses[kCommonClassCount] = {
    {kEngine, "MonoBehaviour", kLookupFromClassIDTable},
    {kEngine, "Component", kLookupEngineReported},
    {kEngine, "ScriptableObject", kLookupEngineReported},
    {kEngine, "Vector2", kLookupEngineReported},
    {kEngine, "Vector3", kLookupEngineReported},
    {kEngine, "Vector4", kLookupEngineReported},
    {kEngine, "Rect", kLookupEngineReported},
    {kEngine, "Quaternion", kLookupEngineReported},
    {kEngine, "Matrix4x4", kLookupEngineReported},
    {kEngine, "Resolution", kLookupEngineReported},
    {kEngine, "Particle", kLookupEngineReported},
    {kEngine, "Color", kLookupEngineReported},
    {kEngine, "RaycastHit", kLookupEngineOptional},
    {kEngine, "AnimationState", kLookupEngineOptional},
    {kEngine, "Collider", kLookupEngineOptional},
    {kEngine, "Camera", kLookupEngineReported},
    {kEngine, "RenderTexture", kLookupEngineReported},
    {kEngine, "LayerMask", kLookupEngineReported},
    {kEngine, "SerializeField", kLookupEngineReported},
    {"System", "Enum", kLookupCoreLibrary},
    {"System.Collections", "IEnumerator", kLookupCoreLibrary},
    {"System", "UInt16", kLookupCoreLibrary},
    {"System", "UInt32", kLookupCoreLibrary},
    {"System", "Int16", kLookupCoreLibrary},
    {"System", "Int32", kLookupCoreLibrary},
    {"System", "Byte", kLookupCoreLibrary},
    {"System", "String", kLookupCoreLibrary},
    {"System", "Single", kLookupCoreLibrary},
    {"System", "Double", kLookupCoreLibrary},
    {kEngine, "WaitForSeconds", kLookupEngineReported},
    {kEngine, "WaitForFixedUpdate", kLookupEngineReported},
    {kEngine, "WaitForEndOfFrame", kLookupEngineReported},
    {kEngine, "WWW", kLookupEngineOptional},
    {kEngine, "iPhoneKeyboard", kLookupEngineReported},
    {kEngine, "Mesh", kLookupEngineOptional},
    {kEngine, "Coroutine", kLookupEngineReported},
    {kEngine, "Collision", kLookupEngineOptional},
    {kEngine, "ContactPoint", kLookupEngineOptional},
    {kEngine, "ControllerColliderHit", kLookupEngineOptional},
    {kEngine, "Event", kLookupEngineReported},
    {kEngine, "Object", kLookupEngineReported},
    {kEngine, "HideInInspector", kLookupEngineReported},
    {kEngine, "SerializePrivateVariables", kLookupEngineReported},
    {kEngine, "RPC", kLookupEngineOptional},
    {kEngine, "HostData", kLookupEngineOptional},
    {kEngine, "BitStream", kLookupEngineOptional},
    {kEngine, "NetworkPlayer", kLookupEngineOptional},
    {kEngine, "NetworkViewID", kLookupEngineOptional},
    {kEngine, "NetworkMessageInfo", kLookupEngineOptional},
    {kEngine, "GUIStyle", kLookupEngineReported},
    {kEngine, "AnimationCurve", kLookupEngineReported},
    {kEngine, "BoneWeight", kLookupEngineReported},
    {kEngine, "AnimationEvent", kLookupEngineReported},
    {kEngine, "AssetBundleRequest", kLookupEngineReported},
    {kEngine, "AsyncOperation", kLookupEngineReported},
    {kEngine, "CacheIndex", kLookupEngineReported},
    {kEngine, "CachedFile", kLookupEngineOptional},
    {kEngine, "Keyframe", kLookupEngineReported},
    {kEngine, "IDList", kLookupEngineReported},
    {kEngine, "Event", kLookupEngineReported},
};

// The flag says whether a missing method is reported; the GUI and Terrain entries are false, so
// their absence passes silently.
const CommonMethodEntry kCommonMethods[kCommonMethodCount] = {
    {"SetupCoroutine", "InvokeMember", true},
    {"SetupCoroutine", "InvokeStatic", true},
    {"AttributeHelperEngine", "GetRequiredComponents", true},
    {"AttributeHelperEngine", "CheckIsEditorScript", true},
    {"StackTraceUtility", "ExtractStackTrace", true},
    {"StackTraceUtility", "ExtractStringFromExceptionInternal", true},
    {"StackTraceUtility", "PostprocessStacktrace", true},
    {"GUIUtility", "BeginGUI", false},
    {"GUIUtility", "EndGUI", false},
    {"GUI", "BeginWindows", false},
    {"GUIUtility", "BeginTabControlSearch", false},
    {"GUIUtility", "EndTabControlSearch", false},
    {"GUIUtility", "Internal_GetKeyboardControl", true},
    {"GUIUtility", "Internal_SetKeyboardControl", true},
    {"GUI", "EndWindows", false},
    {"Terrain", "CullAllTerrains", false},
    {"Terrain", "CullAllTerrainsShadowCaster", false},
    {"Application", "CallLogCallback", true},
};
} // namespace

// id must lie in [0, kCommonClassCount); no range check is made.
const CommonClassEntry& GetCommonClassEntry(int id)
{
    return kCommonClasses[id];
}

// id must lie in [0, kCommonMethodCount); no range check is made.
const CommonMethodEntry& GetCommonMethodEntry(int id)
{
    return kCommonMethods[id];
}
