/*
 * Checks the native internal-call table against a hand-written list. GetInternalCallClasses yields
 * an array of classes, each with a count and entries that pair a managed name with a function
 * pointer. The first test flattens that table in order and compares it name by name with
 * ExpectedNames, built from kExpectedCalls. The second test checks the hand list itself for
 * duplicates and case-insensitive class order. The third looks up one method through Mono and
 * compares the function the runtime bound with the table's pointer. Adding, removing or moving a
 * call therefore needs the same edit in both the table and kExpectedCalls.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

namespace
{
// One class of the hand list: its name and its calls in the order the table must register them.
struct ExpectedClass
{
    // Bare managed class name without namespace; GetInternalCallClasses reports it the same way,
    // as the first test checks.
    const char* className;
    // Method names exactly as Mono binds them, property accessors written as get_ and set_,
    // constructors as .ctor, and compiler-made wrappers with their INTERNAL_ prefixes.
    std::vector<const char*> methods;
};

// The registered names in registration order, written out independently of the engine's tables: classes by
// name without regard to case, each class's calls in the order its managed class declares them.
const ExpectedClass kExpectedCalls[] = {
    {"Animation", {"IsPlaying", "Play", "Blend", "GetStateAtIndex", "GetStateCount"}},
    {"AnimationCurve",
     {"Cleanup", "Evaluate", "AddKey", "INTERNAL_CALL_AddKey_Internal", "INTERNAL_CALL_MoveKey", "RemoveKey",
      "get_length", "SetKeys", "GetKey_Internal", "GetKeys", "SmoothTangents", "get_preWrapMode", "set_preWrapMode",
      "get_postWrapMode", "set_postWrapMode", "Init"}},
    {"AnimationEvent", {"Destroy"}},
    {"Application",
     {"Quit",
      "CancelQuit",
      "get_loadedLevel",
      "get_loadedLevelName",
      "LoadLevelAsync",
      "get_isLoadingLevel",
      "get_levelCount",
      "GetStreamProgressForLevelByName",
      "GetStreamProgressForLevel",
      "get_streamedBytes",
      "CanStreamedLevelBeLoadedByName",
      "CanStreamedLevelBeLoaded",
      "get_isPlaying",
      "get_isEditor",
      "get_isWebPlayer",
      "get_platform",
      "CaptureScreenshot",
      "get_runInBackground",
      "set_runInBackground",
      "DontDestroyOnLoad",
      "get_dataPath",
      "get_persistentDataPath",
      "get_temporaryCachePath",
      "get_srcValue",
      "get_absoluteURL",
      "Internal_ExternalCall",
      "get_oxbelVersion",
      "GetBuildOxbelVersion",
      "GetNumericOxbelVersion",
      "get_webSecurityEnabled",
      "get_webSecurityHostUrl",
      "OpenURL",
      "CommitSuicide",
      "get_targetFrameRate",
      "set_targetFrameRate",
      "get_systemLanguage",
      "SetLogCallbackDefined",
      "get_backgroundLoadingPriority",
      "set_backgroundLoadingPriority"}},
    {"AsyncOperation", {"InternalDestroy"}},
    {"AudioClip", {"get_length"}},
    {"AudioSource",
     {"get_volume", "set_volume", "get_pitch", "set_pitch", "get_clip", "set_clip", "Play", "INTERNAL_CALL_Stop",
      "get_isPlaying", "PlayOneShot", "set_playOnAwake"}},
    {"Behaviour", {"set_enabled"}},
    {"BoxCollider", {"INTERNAL_get_center", "INTERNAL_set_center", "INTERNAL_get_size", "INTERNAL_set_size"}},
    {"Camera",
     {"set_orthographicSize", "get_pixelWidth", "get_pixelHeight", "INTERNAL_CALL_WorldToScreenPoint",
      "INTERNAL_CALL_ScreenToWorldPoint", "INTERNAL_CALL_ScreenPointToRay", "get_main"}},
    {"CapsuleCollider",
     {"INTERNAL_get_center", "INTERNAL_set_center", "get_radius", "set_radius", "get_height", "set_height",
      "get_direction", "set_direction"}},
    {"Collider",
     {"get_attachedRigidbody", "get_isTrigger", "set_isTrigger", "INTERNAL_CALL_ClosestPointOnBounds",
      "INTERNAL_CALL_Internal_Raycast"}},
    {"Component",
     {"INTERNAL_get_transform", "get_rigidbody", "get_light", "get_renderer", "get_audio", "get_guiText",
      "get_guiTexture", "get_collider", "get_gameObject", "GetComponent", "GetComponents"}},
    {"Coroutine", {"ReleaseCoroutine"}},
    {"Debug", {"Internal_Log"}},
    {"GameObject",
     {"CreatePrimitive",
      "GetComponent",
      "GetComponentByName",
      "get_isStatic",
      "set_isStatic",
      "GetComponents",
      "GetComponentsWithCorrectReturnType",
      "get_transform",
      "get_rigidbody",
      "get_camera",
      "get_light",
      "get_animation",
      "get_constantForce",
      "get_renderer",
      "get_audio",
      "get_guiText",
      "get_networkView",
      "get_guiElement",
      "get_guiTexture",
      "get_collider",
      "get_hingeJoint",
      "get_particleEmitter",
      "get_layer",
      "set_layer",
      "get_active",
      "set_active",
      "get_tag",
      "set_tag",
      "CompareTag",
      "FindGameObjectWithTag",
      "FindGameObjectsWithTag",
      "SendMessageUpwards",
      "SendMessage",
      "BroadcastMessage",
      "AddComponent",
      "Internal_AddComponentWithType",
      "Internal_CreateGameObject",
      "SampleAnimation",
      "PlayAnimation",
      "StopAnimation",
      "Find"}},
    {"Gizmos",
     {"INTERNAL_CALL_DrawLine", "INTERNAL_CALL_DrawWireSphere", "INTERNAL_CALL_DrawWireCube", "INTERNAL_set_color"}},
    {"Graphics", {"DrawTexture"}},
    {"GUI",
     {"INTERNAL_CALL_Internal_UpdateColors", "Internal_SetEnabled", "get_depth", "set_depth",
      "InitializeGUIClipTexture", "get_blendMaterial", "get_blitMaterial", "get_usePageScrollbars",
      "InternalRepaintEditorWindow"}},
    {"GUIClip",
     {"INTERNAL_CALL_Push", "Pop", "get_enabled", "INTERNAL_CALL_Unclip_Vector2", "INTERNAL_CALL_Unclip_Rect",
      "INTERNAL_CALL_Clip_Vector2", "GetMatrix", "INTERNAL_CALL_SetMatrix", "Begin",
      "INTERNAL_GetAbsoluteMousePosition", "End", "EndThroughException"}},
    {"GUISettings", {"Internal_GetCursorFlashSpeed"}},
    {"GUIStyle",
     {"Init", "Cleanup", "Internal_GetLineHeight", "Internal_ApplyToCache", "Internal_Draw",
      "Internal_GetCursorFlashOffset", "INTERNAL_CALL_Internal_DrawCursor", "Internal_DrawWithTextSelection",
      "SetDefaultFont", "INTERNAL_CALL_Internal_GetCursorPixelPosition", "INTERNAL_CALL_Internal_GetCursorStringIndex",
      "Internal_CalcSize", "Internal_CalcHeight", "Internal_CalcMinMaxWidth"}},
    {"GUIText", {"get_material"}},
    {"GUITexture", {"INTERNAL_get_color", "INTERNAL_set_color", "set_texture"}},
    {"GUIUtility",
     {"SetDidGUIWindowsEatLastEvent", "get_systemCopyBuffer", "set_systemCopyBuffer", "Internal_LoadSkin",
      "Internal_ExitGUI", "GetInGameWindowsIDList", "SetHasKeyboardControl", "SetKeyboardDirection",
      "GetKeyboardDirection", "CurrentScriptHasKeyboardFocus", "GetMouseUsed", "SetMouseUsed",
      "SetKeyboardScriptInstanceID", "get_textFieldInput", "set_textFieldInput", "get_compositionString",
      "INTERNAL_get_textFieldCursorPos", "INTERNAL_set_textFieldCursorPos"}},
    {"IDList", {"Internal_SkipToControlID", "CalculateNextFromHintList", "ResetIdx"}},
    {"Input",
     {"GetButton", "GetMouseButton", "GetMouseButtonDown", "GetMouseButtonUp", "get_mousePosition", "get_inputString",
      "GetTouch", "get_touchCount", "get_deviceOrientation"}},
    {"iPhoneKeyboard",
     {"Destroy", "iPhoneKeyboard_InternalConstructorHelper", "get_text", "set_text", "set_active", "get_done",
      "set_autorotateToPortrait", "set_autorotateToPortraitUpsideDown", "set_autorotateToLandscapeLeft",
      "set_autorotateToLandscapeRight"}},
    {"iPhoneSettings",
     {"get_screenOrientation", "set_screenOrientation", "get_model", "get_generation", "get_internetReachability"}},
    {"Light", {"INTERNAL_get_color", "INTERNAL_set_color"}},
    {"Material", {"INTERNAL_CALL_SetColor", "GetColor", "GetTexture", "SetTexture"}},
    {"Matrix4x4", {"INTERNAL_CALL_Inverse", "INTERNAL_CALL_TRS"}},
    {"Mesh",
     {"Internal_Create", "INTERNAL_CALL_Clear", "get_vertices", "set_vertices", "set_uv", "set_colors",
      "INTERNAL_CALL_RecalculateBounds", "INTERNAL_CALL_RecalculateNormals", "set_triangles", "set_boneWeights",
      "set_bindposes"}},
    {"MeshCollider",
     {"get_sharedMesh", "set_sharedMesh", "get_convex", "set_convex", "get_smoothSphereCollisions",
      "set_smoothSphereCollisions"}},
    {"MeshFilter", {"get_sharedMesh", "set_sharedMesh"}},
    {"MonoBehaviour",
     {"Invoke", "InvokeRepeating", "CancelInvoke", "StartCoroutine_Auto", "StartCoroutine", "StopCoroutine", ".ctor"}},
    {"Object",
     {"CompareBaseObjects", "Internal_CloneSingle", "INTERNAL_CALL_Internal_InstantiateSingle", "Destroy",
      "DestroyImmediate", "FindObjectsOfType", "get_name", "set_name", "DontDestroyOnLoad", "ToString"}},
    {"OxbelLogWriter", {"WriteStringToOxbelLog"}},
    {"ParticleEmitter", {"set_emit"}},
    {"Physics", {"INTERNAL_CALL_Internal_Raycast", "INTERNAL_CALL_OverlapSphere"}},
    {"PlayerPrefs", {"TrySetInt", "TrySetSetString", "GetInt", "GetString", "HasKey", "Save"}},
    {"Quaternion",
     {"INTERNAL_CALL_AngleAxis", "INTERNAL_CALL_FromToRotation", "INTERNAL_CALL_LookRotation", "INTERNAL_CALL_Inverse",
      "INTERNAL_CALL_Internal_ToEulerRad", "INTERNAL_CALL_Internal_FromEulerRad"}},
    {"Random", {"Range", "RandomRangeInt", "get_insideUnitSphere"}},
    {"Renderer",
     {"get_enabled", "set_enabled", "get_material", "set_material", "get_sharedMaterial", "set_sharedMaterial",
      "get_materials", "get_bounds"}},
    {"RenderTexture", {"Internal_GetWidth", "Internal_GetHeight"}},
    {"Resources", {"FindObjectsOfTypeAll", "Load"}},
    {"Rigidbody",
     {"INTERNAL_get_velocity", "INTERNAL_set_velocity", "get_isKinematic", "set_isKinematic", "INTERNAL_CALL_AddForce",
      "INTERNAL_CALL_AddForceAtPosition", "INTERNAL_CALL_AddExplosionForce", "INTERNAL_CALL_MovePosition",
      "INTERNAL_CALL_MoveRotation", "INTERNAL_CALL_Sleep"}},
    {"Screen", {"get_width", "get_height"}},
    {"ScriptableObject", {".ctor"}},
    {"SkinnedMeshRenderer", {"set_bones", "get_sharedMesh", "set_sharedMesh"}},
    {"SphereCollider", {"INTERNAL_get_center", "INTERNAL_set_center", "get_radius", "set_radius"}},
    {"TextAsset", {"get_text"}},
    {"Texture", {"Internal_GetWidth", "Internal_GetHeight"}},
    {"Texture2D", {"Internal_Create", "SetPixels", "Apply", "INTERNAL_CALL_ReadPixels", "EncodeToPNG"}},
    {"Time", {"get_time", "get_deltaTime", "get_timeScale", "set_timeScale", "get_realtimeSinceStartup"}},
    {"Transform",
     {"INTERNAL_get_position",
      "INTERNAL_set_position",
      "INTERNAL_get_localPosition",
      "INTERNAL_set_localPosition",
      "INTERNAL_get_localEulerAngles",
      "INTERNAL_set_localEulerAngles",
      "INTERNAL_get_rotation",
      "INTERNAL_set_rotation",
      "INTERNAL_get_localRotation",
      "INTERNAL_set_localRotation",
      "INTERNAL_get_localScale",
      "INTERNAL_set_localScale",
      "get_parent",
      "set_parent",
      "INTERNAL_get_worldToLocalMatrix",
      "INTERNAL_get_localToWorldMatrix",
      "INTERNAL_CALL_LookAt",
      "INTERNAL_CALL_TransformDirection",
      "INTERNAL_CALL_InverseTransformDirection",
      "INTERNAL_CALL_TransformPoint",
      "INTERNAL_CALL_InverseTransformPoint",
      "get_root",
      "get_childCount",
      "DetachChildren",
      "Find",
      "INTERNAL_get_lossyScale",
      "IsChildOf",
      "INTERNAL_CALL_RotateAround",
      "INTERNAL_CALL_RotateAroundLocal",
      "INTERNAL_CALL_RotateLocalByEulerRadians",
      "GetChild",
      "GetChildCount"}},
    {"WWW", {"InitWWW", "DestroyWWW", "get_error", "get_texture"}},
};

// Flattens the hand list into full names in table order: the engine namespace, the class, "::" and
// the method. For example, the first Animation call becomes the namespace followed by
// "Animation::IsPlaying". The first test compares these strings with each entry's managedName.
std::vector<std::string> ExpectedNames()
{
    std::vector<std::string> names;
    for (const ExpectedClass& klass : kExpectedCalls)
        for (const char* method : klass.methods)
            names.push_back(std::string("OxbelEngine.") + klass.className + "::" + method);
    return names;
}
} // namespace

TEST(InternalCallTable, HoldsEveryCallInRegistrationOrder)
{
    int classCount = 0;
    // The class count comes back through the pointer argument, and the return is the array of
    // class pointers.
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    // The class counts must match before the loop, since the loop indexes kExpectedCalls with the
    // table's class index.
    ASSERT_EQ(classCount, static_cast<int>(std::size(kExpectedCalls)));
    std::vector<std::string> registered;
    for (int i = 0; i < classCount; ++i)
    {
        // Compares class names by content at the same position, so a class added out of order
        // fails here with both names shown.
        EXPECT_STREQ(classes[i]->className, kExpectedCalls[i].className);
        for (int call = 0; call < classes[i]->count; ++call)
        {
            // Every registered entry must point at a native function; the managed name in the
            // message shows which entry lacks one.
            EXPECT_NE(classes[i]->entries[call].function, nullptr) << classes[i]->entries[call].managedName;
            // Collects the managed names across all classes in registration order, for the
            // position-by-position comparison below.
            registered.push_back(classes[i]->entries[call].managedName);
        }
    }

    // Built from the hand list alone, so a change to the engine table cannot silently change what
    // is expected.
    const std::vector<std::string> expected = ExpectedNames();
    // The engine's 382 calls, three that scripts need to show and save pictures (Material.SetTexture,
    // Texture2D.ReadPixels and Texture2D.EncodeToPNG), the one call of a local turn by Euler angles and
    // PlayerPrefs.Save, with which the game keeps a won level even when the player is killed.
    ASSERT_EQ(expected.size(), 387u);
    // The table's separate total must agree with the sum of the per-class counts.
    EXPECT_EQ(GetInternalCallCount(), 387);
    // The sizes must match before indexing, because the loop reads registered at every expected
    // index.
    ASSERT_EQ(registered.size(), expected.size());
    // An inserted or missing call shifts every later position, so the first failing position marks
    // where the lists diverge.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(registered[i], expected[i]) << "position " << i;
}

TEST(InternalCallTable, ExpectedListIsSortedAndHoldsEachNameOnce)
{
    std::set<std::string> unique;
    for (const std::string& name : ExpectedNames())
        EXPECT_TRUE(unique.insert(name).second) << name;
    for (size_t i = 1; i < std::size(kExpectedCalls); ++i)
        EXPECT_LT(strcasecmp(kExpectedCalls[i - 1].className, kExpectedCalls[i].className), 0)
            << kExpectedCalls[i].className;
}

TEST(InternalCallTable, TheRuntimeBindsTheTableFunctions)
{
    MonoClass* animation = GetTestMonoManager().GetEngineClass("Animation");
    ASSERT_NE(animation, nullptr);
    // Asks for the zero-parameter GetStateCount, the overload the table registers.
    MonoMethod* getStateCount = mono_class_get_method_from_name(animation, "GetStateCount", 0);
    ASSERT_NE(getStateCount, nullptr);
    const void* expected = nullptr;
    int classCount = 0;
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    // Searches class 0, which the first test shows is Animation; expected stays null when no entry
    // carries this name.
    for (int call = 0; call < classes[0]->count; ++call)
        if (std::string(classes[0]->entries[call].managedName) == "OxbelEngine.Animation::GetStateCount")
            expected = classes[0]->entries[call].function;
    // mono_lookup_internal_call returns the native function the runtime resolved for the method,
    // which must be the table's own pointer for that name.
    EXPECT_EQ(mono_lookup_internal_call(getStateCount), expected);
}
