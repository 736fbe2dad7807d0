// Internal calls of the immediate-mode GUI.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_INTERNAL_CALL_Internal_UpdateColors, "OxbelEngine.GUI::INTERNAL_CALL_Internal_UpdateColors")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_Internal_SetEnabled, "OxbelEngine.GUI::Internal_SetEnabled")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_get_depth, "OxbelEngine.GUI::get_depth")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_set_depth, "OxbelEngine.GUI::set_depth")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_InitializeGUIClipTexture, "OxbelEngine.GUI::InitializeGUIClipTexture")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_get_blendMaterial, "OxbelEngine.GUI::get_blendMaterial")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_get_blitMaterial, "OxbelEngine.GUI::get_blitMaterial")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_get_usePageScrollbars, "OxbelEngine.GUI::get_usePageScrollbars")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUI_InternalRepaintEditorWindow, "OxbelEngine.GUI::InternalRepaintEditorWindow")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Push, "OxbelEngine.GUIClip::INTERNAL_CALL_Push")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_Pop, "OxbelEngine.GUIClip::Pop")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_get_enabled, "OxbelEngine.GUIClip::get_enabled")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Unclip_Vector2, "OxbelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Unclip_Rect, "OxbelEngine.GUIClip::INTERNAL_CALL_Unclip_Rect")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Clip_Vector2, "OxbelEngine.GUIClip::INTERNAL_CALL_Clip_Vector2")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_GetMatrix, "OxbelEngine.GUIClip::GetMatrix")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_INTERNAL_CALL_SetMatrix, "OxbelEngine.GUIClip::INTERNAL_CALL_SetMatrix")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_Begin, "OxbelEngine.GUIClip::Begin")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_INTERNAL_GetAbsoluteMousePosition, "OxbelEngine.GUIClip::INTERNAL_GetAbsoluteMousePosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_End, "OxbelEngine.GUIClip::End")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIClip_EndThroughException, "OxbelEngine.GUIClip::EndThroughException")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GUISettings_Internal_GetCursorFlashSpeed, "OxbelEngine.GUISettings::Internal_GetCursorFlashSpeed")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Init, "OxbelEngine.GUIStyle::Init")
OXBEL_RELEASE_INTERNAL_CALL_STUB(GUIStyle_Cleanup)
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_GetLineHeight, "OxbelEngine.GUIStyle::Internal_GetLineHeight")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_ApplyToCache, "OxbelEngine.GUIStyle::Internal_ApplyToCache")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_Draw, "OxbelEngine.GUIStyle::Internal_Draw")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_GetCursorFlashOffset, "OxbelEngine.GUIStyle::Internal_GetCursorFlashOffset")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_DrawCursor, "OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_DrawWithTextSelection, "OxbelEngine.GUIStyle::Internal_DrawWithTextSelection")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_SetDefaultFont, "OxbelEngine.GUIStyle::SetDefaultFont")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition, "OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex, "OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_CalcSize, "OxbelEngine.GUIStyle::Internal_CalcSize")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_CalcHeight, "OxbelEngine.GUIStyle::Internal_CalcHeight")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIStyle_Internal_CalcMinMaxWidth, "OxbelEngine.GUIStyle::Internal_CalcMinMaxWidth")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_SetDidGUIWindowsEatLastEvent, "OxbelEngine.GUIUtility::SetDidGUIWindowsEatLastEvent")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_get_systemCopyBuffer, "OxbelEngine.GUIUtility::get_systemCopyBuffer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_set_systemCopyBuffer, "OxbelEngine.GUIUtility::set_systemCopyBuffer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_Internal_LoadSkin, "OxbelEngine.GUIUtility::Internal_LoadSkin")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_Internal_ExitGUI, "OxbelEngine.GUIUtility::Internal_ExitGUI")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_SetHasKeyboardControl, "OxbelEngine.GUIUtility::SetHasKeyboardControl")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_SetKeyboardDirection, "OxbelEngine.GUIUtility::SetKeyboardDirection")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_GetKeyboardDirection, "OxbelEngine.GUIUtility::GetKeyboardDirection")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_CurrentScriptHasKeyboardFocus, "OxbelEngine.GUIUtility::CurrentScriptHasKeyboardFocus")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_GetMouseUsed, "OxbelEngine.GUIUtility::GetMouseUsed")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_SetMouseUsed, "OxbelEngine.GUIUtility::SetMouseUsed")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_SetKeyboardScriptInstanceID, "OxbelEngine.GUIUtility::SetKeyboardScriptInstanceID")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_get_textFieldInput, "OxbelEngine.GUIUtility::get_textFieldInput")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_set_textFieldInput, "OxbelEngine.GUIUtility::set_textFieldInput")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_get_compositionString, "OxbelEngine.GUIUtility::get_compositionString")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_INTERNAL_get_textFieldCursorPos, "OxbelEngine.GUIUtility::INTERNAL_get_textFieldCursorPos")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIUtility_INTERNAL_set_textFieldCursorPos, "OxbelEngine.GUIUtility::INTERNAL_set_textFieldCursorPos")


const InternalCallEntry kGUIEntries[] = {
    {"OxbelEngine.GUI::INTERNAL_CALL_Internal_UpdateColors", OXBEL_INTERNAL_CALL(GUI_INTERNAL_CALL_Internal_UpdateColors)},
    {"OxbelEngine.GUI::Internal_SetEnabled", OXBEL_INTERNAL_CALL(GUI_Internal_SetEnabled)},
    {"OxbelEngine.GUI::get_depth", OXBEL_INTERNAL_CALL(GUI_get_depth)},
    {"OxbelEngine.GUI::set_depth", OXBEL_INTERNAL_CALL(GUI_set_depth)},
    {"OxbelEngine.GUI::InitializeGUIClipTexture", OXBEL_INTERNAL_CALL(GUI_InitializeGUIClipTexture)},
    {"OxbelEngine.GUI::get_blendMaterial", OXBEL_INTERNAL_CALL(GUI_get_blendMaterial)},
    {"OxbelEngine.GUI::get_blitMaterial", OXBEL_INTERNAL_CALL(GUI_get_blitMaterial)},
    {"OxbelEngine.GUI::get_usePageScrollbars", OXBEL_INTERNAL_CALL(GUI_get_usePageScrollbars)},
    {"OxbelEngine.GUI::InternalRepaintEditorWindow", OXBEL_INTERNAL_CALL(GUI_InternalRepaintEditorWindow)},
};
const InternalCallEntry kGUIClipEntries[] = {
    {"OxbelEngine.GUIClip::INTERNAL_CALL_Push", OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Push)},
    {"OxbelEngine.GUIClip::Pop", OXBEL_INTERNAL_CALL(GUIClip_Pop)},
    {"OxbelEngine.GUIClip::get_enabled", OXBEL_INTERNAL_CALL(GUIClip_get_enabled)},
    {"OxbelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Unclip_Vector2)},
    {"OxbelEngine.GUIClip::INTERNAL_CALL_Unclip_Rect", OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Unclip_Rect)},
    {"OxbelEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_CALL_Clip_Vector2)},
    {"OxbelEngine.GUIClip::GetMatrix", OXBEL_INTERNAL_CALL(GUIClip_GetMatrix)},
    {"OxbelEngine.GUIClip::INTERNAL_CALL_SetMatrix", OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_CALL_SetMatrix)},
    {"OxbelEngine.GUIClip::Begin", OXBEL_INTERNAL_CALL(GUIClip_Begin)},
    {"OxbelEngine.GUIClip::INTERNAL_GetAbsoluteMousePosition", OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_GetAbsoluteMousePosition)},
    {"OxbelEngine.GUIClip::End", OXBEL_INTERNAL_CALL(GUIClip_End)},
    {"OxbelEngine.GUIClip::EndThroughException", OXBEL_INTERNAL_CALL(GUIClip_EndThroughException)},
};
const InternalCallEntry kGUISettingsEntries[] = {
    {"OxbelEngine.GUISettings::Internal_GetCursorFlashSpeed", OXBEL_INTERNAL_CALL(GUISettings_Internal_GetCursorFlashSpeed)},
};
const InternalCallEntry kGUIStyleEntries[] = {
    {"OxbelEngine.GUIStyle::Init", OXBEL_INTERNAL_CALL(GUIStyle_Init)},
    {"OxbelEngine.GUIStyle::Cleanup", OXBEL_INTERNAL_CALL(GUIStyle_Cleanup)},
    {"OxbelEngine.GUIStyle::Internal_GetLineHeight", OXBEL_INTERNAL_CALL(GUIStyle_Internal_GetLineHeight)},
    {"OxbelEngine.GUIStyle::Internal_ApplyToCache", OXBEL_INTERNAL_CALL(GUIStyle_Internal_ApplyToCache)},
    {"OxbelEngine.GUIStyle::Internal_Draw", OXBEL_INTERNAL_CALL(GUIStyle_Internal_Draw)},
    {"OxbelEngine.GUIStyle::Internal_GetCursorFlashOffset", OXBEL_INTERNAL_CALL(GUIStyle_Internal_GetCursorFlashOffset)},
    {"OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", OXBEL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_DrawCursor)},
    {"OxbelEngine.GUIStyle::Internal_DrawWithTextSelection", OXBEL_INTERNAL_CALL(GUIStyle_Internal_DrawWithTextSelection)},
    {"OxbelEngine.GUIStyle::SetDefaultFont", OXBEL_INTERNAL_CALL(GUIStyle_SetDefaultFont)},
    {"OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", OXBEL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)},
    {"OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", OXBEL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex)},
    {"OxbelEngine.GUIStyle::Internal_CalcSize", OXBEL_INTERNAL_CALL(GUIStyle_Internal_CalcSize)},
    {"OxbelEngine.GUIStyle::Internal_CalcHeight", OXBEL_INTERNAL_CALL(GUIStyle_Internal_CalcHeight)},
    {"OxbelEngine.GUIStyle::Internal_CalcMinMaxWidth", OXBEL_INTERNAL_CALL(GUIStyle_Internal_CalcMinMaxWidth)},
};
const InternalCallEntry kGUIUtilityEntries[] = {
    {"OxbelEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", OXBEL_INTERNAL_CALL(GUIUtility_SetDidGUIWindowsEatLastEvent)},
    {"OxbelEngine.GUIUtility::get_systemCopyBuffer", OXBEL_INTERNAL_CALL(GUIUtility_get_systemCopyBuffer)},
    {"OxbelEngine.GUIUtility::set_systemCopyBuffer", OXBEL_INTERNAL_CALL(GUIUtility_set_systemCopyBuffer)},
    {"OxbelEngine.GUIUtility::Internal_LoadSkin", OXBEL_INTERNAL_CALL(GUIUtility_Internal_LoadSkin)},
    {"OxbelEngine.GUIUtility::Internal_ExitGUI", OXBEL_INTERNAL_CALL(GUIUtility_Internal_ExitGUI)},
    {"OxbelEngine.GUIUtility::GetInGameWindowsIDList", OXBEL_INTERNAL_CALL(GUIUtility_GetInGameWindowsIDList)},
    {"OxbelEngine.GUIUtility::SetHasKeyboardControl", OXBEL_INTERNAL_CALL(GUIUtility_SetHasKeyboardControl)},
    {"OxbelEngine.GUIUtility::SetKeyboardDirection", OXBEL_INTERNAL_CALL(GUIUtility_SetKeyboardDirection)},
    {"OxbelEngine.GUIUtility::GetKeyboardDirection", OXBEL_INTERNAL_CALL(GUIUtility_GetKeyboardDirection)},
    {"OxbelEngine.GUIUtility::CurrentScriptHasKeyboardFocus", OXBEL_INTERNAL_CALL(GUIUtility_CurrentScriptHasKeyboardFocus)},
    {"OxbelEngine.GUIUtility::GetMouseUsed", OXBEL_INTERNAL_CALL(GUIUtility_GetMouseUsed)},
    {"OxbelEngine.GUIUtility::SetMouseUsed", OXBEL_INTERNAL_CALL(GUIUtility_SetMouseUsed)},
    {"OxbelEngine.GUIUtility::SetKeyboardScriptInstanceID", OXBEL_INTERNAL_CALL(GUIUtility_SetKeyboardScriptInstanceID)},
    {"OxbelEngine.GUIUtility::get_textFieldInput", OXBEL_INTERNAL_CALL(GUIUtility_get_textFieldInput)},
    {"OxbelEngine.GUIUtility::set_textFieldInput", OXBEL_INTERNAL_CALL(GUIUtility_set_textFieldInput)},
    {"OxbelEngine.GUIUtility::get_compositionString", OXBEL_INTERNAL_CALL(GUIUtility_get_compositionString)},
    {"OxbelEngine.GUIUtility::INTERNAL_get_textFieldCursorPos", OXBEL_INTERNAL_CALL(GUIUtility_INTERNAL_get_textFieldCursorPos)},
    {"OxbelEngine.GUIUtility::INTERNAL_set_textFieldCursorPos", OXBEL_INTERNAL_CALL(GUIUtility_INTERNAL_set_textFieldCursorPos)},
};
const InternalCallEntry kIDListEntries[] = {
    {"OxbelEngine.IDList::Internal_SkipToControlID", OXBEL_INTERNAL_CALL(IDList_Internal_SkipToControlID)},
    {"OxbelEngine.IDList::CalculateNextFromHintList", OXBEL_INTERNAL_CALL(IDList_CalculateNextFromHintList)},
    {"OxbelEngine.IDList::ResetIdx", OXBEL_INTERNAL_CALL(IDList_ResetIdx)},
};
} // namespace

extern const InternalCallClass kGUIInternalCalls = {"GUI", kGUIEntries, 9};
extern const InternalCallClass kGUIClipInternalCalls = {"GUIClip", kGUIClipEntries, 12};
extern const InternalCallClass kGUISettingsInternalCalls = {"GUISettings", kGUISettingsEntries, 1};
extern const InternalCallClass kGUIStyleInternalCalls = {"GUIStyle", kGUIStyleEntries, 14};
extern const InternalCallClass kGUIUtilityInternalCalls = {"GUIUtility", kGUIUtilityEntries, 18};
extern const InternalCallClass kIDListInternalCalls = {"IDList", kIDListEntries, 3};
