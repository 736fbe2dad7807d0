// Internal calls of the immediate-mode GUI: the GUI manager's state, the clip stack, the native styles and the
// GUI's control-ID lists.
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClipState.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/GUIManager.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// ---- The managed event record: type, mouse position and delta lead its instance fields ----

struct ManagedEventHead
{
    // Mirrors the leading instance fields of the managed event in order and type, so a change to
    // either layout breaks every clip call that takes an event.
    int32_t type;
    float mouseX, mouseY, deltaX, deltaY;
};

ManagedEventHead* EventHead(MonoObject* event)
{
    // Skips the two pointer-sized words of the managed object header to reach the first field; on
    // a 64-bit build the type starts 16 bytes into the object.
    return reinterpret_cast<ManagedEventHead*>(reinterpret_cast<char*>(event) + sizeof(void*) * 2);
}

// The clip stack works on an engine event; the managed record gets the changed fields back.
template <class Operation> void WithEvent(MonoObject* managed, Operation operation)
{
    // A default engine event; when no managed event is given, the clip operation runs on it and
    // nothing is copied anywhere afterwards.
    InputEvent event;
    if (!managed)
    {
        operation(event);
        return;
    }
    ManagedEventHead* head = EventHead(managed);
    // The type is copied in but never back, so the clip stack can move the mouse position and
    // delta but a change it makes to the type stays on the engine event.
    event.type = head->type;
    event.mousePositionX = head->mouseX;
    event.mousePositionY = head->mouseY;
    event.deltaX = head->deltaX;
    event.deltaY = head->deltaY;
    // Runs between the copy in and the copy back, so the managed event ends up holding positions
    // in whatever space the clip operation left them.
    operation(event);
    head->mouseX = event.mousePositionX;
    head->mouseY = event.mousePositionY;
    head->deltaX = event.deltaX;
    head->deltaY = event.deltaY;
}

Texture* ImageOf(MonoObject* image)
{
    // Skips the wrapper check and keeps the object only when it is a texture; any other object, or
    // none, reaches the style calls as a null image.
    return DynamicCastByClassID<Texture>(WrapperToObjectUnchecked(image));
}

GUIStyle& StyleOf(void* record)
{
    // Every style call funnels its native record through here, so a style whose record is missing,
    // never created or already cleaned up raises a null reference exception instead of being
    // dereferenced.
    if (!record)
        RaiseNullReferenceException();
    return *static_cast<GUIStyle*>(record);
}

// ---- GUI ----

void GUI_INTERNAL_CALL_Internal_UpdateColors(const ColorRGBAf* color, const ColorRGBAf* background,
                                             const ColorRGBAf* content)
{
    // All three colors arrive by pointer and are copied into the shared drawing state that later
    // style draws read.
    GUIDrawingState& state = GetGUIDrawingState();
    state.color = *color;
    state.backgroundColor = *background;
    state.contentColor = *content;
}

void GUI_Internal_SetEnabled(bool enabled)
{
    GetGUIDrawingState().enabled = enabled;
}
int GUI_get_depth()
{
    // Depth is a plain field on the GUI manager, read and written with no range check.
    return GetGUIManager().m_Depth;
}
void GUI_set_depth(int depth)
{
    GetGUIManager().m_Depth = depth;
}
void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}
MonoObject* GUI_get_blendMaterial()
{
    return GetManagedWrapper(GetGUIClipMaterial());
}
MonoObject* GUI_get_blitMaterial()
{
    return GetManagedWrapper(GetGUIBlitMaterial());
}
// Always reports true; nothing is looked up.
bool GUI_get_usePageScrollbars()
{
    return true;
}
// Does nothing when called.
void GUI_InternalRepaintEditorWindow() {}

// ---- GUIClip ----

void GUIClip_INTERNAL_CALL_Push(MonoObject* event, int type, const Rectf* rect, const Vector2f* scrollOffset,
                                const Vector2f* renderOffset, bool resetOffset)
{
    // The lambda captures the arguments by reference and runs inside WithEvent, so the push can
    // move the event's mouse position and delta and the managed event sees the result.
    WithEvent(event, [&](InputEvent& e)
              { GetGUIClipState().Push(e, type, *rect, *scrollOffset, *renderOffset, resetOffset); });
}

void GUIClip_Pop(MonoObject* event, int type)
{
    // Pop gets the same event round trip as Push, so offsets the push applied can be undone on the
    // managed event too.
    WithEvent(event, [&](InputEvent& e) { GetGUIClipState().Pop(e, type); });
}

bool GUIClip_get_enabled()
{
    return GetGUIClipState().GetEnabled();
}
void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point)
{
    *point = GetGUIClipState().Unclip(*point);
}
// Converts the rectangle in place through the pointer the managed side passed.
void GUIClip_INTERNAL_CALL_Unclip_Rect(Rectf* rect)
{
    *rect = GetGUIClipState().Unclip(*rect);
}
void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point)
{
    *point = GetGUIClipState().Clip(*point);
}
Matrix4x4f GUIClip_GetMatrix()
{
    return GetGUIClipState().GetMatrix();
}

void GUIClip_INTERNAL_CALL_SetMatrix(MonoObject* event, int type, const Matrix4x4f* matrix)
{
    // Setting the matrix also goes through the event round trip, so the event's mouse position is
    // brought in line with the new matrix.
    WithEvent(event, [&](InputEvent& e) { GetGUIClipState().SetMatrix(e, type, *matrix); });
}

void GUIClip_Begin(MonoObject* event, int type)
{
    // Begin takes the event while End below takes only the type, so the event is only rewritten
    // when the clip stack is entered.
    WithEvent(event, [&](InputEvent& e) { GetGUIClipState().Begin(e, type); });
}

void GUIClip_INTERNAL_GetAbsoluteMousePosition(Vector2f* position)
{
    *position = GetGUIClipState().GetAbsoluteMousePosition();
}
void GUIClip_End(int type)
{
    GetGUIClipState().End(type);
}
void GUIClip_EndThroughException()
{
    // A separate exit from End, for leaving the clip stack when managed GUI code unwinds through
    // an exception.
    GetGUIClipState().EndThroughException();
}

float GUISettings_Internal_GetCursorFlashSpeed()
{
    // The flash speed is a fixed 2 and not read from any setting.
    return 2.0F;
}

// ---- GUIStyle ----

template <class T> T FieldValue(MonoObject* object, const char* name)
{
    // Looks the field up by name on each call; a null object or a missing field returns a
    // value-initialized T, e.g. 0 for an int or null for a reference. T has to match the managed
    // field's type, because the field's bytes are copied into value as they are.
    T value{};
    if (!object)
        return value;
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name))
        mono_field_get_value(object, field, &value);
    return value;
}

// A style state whose managed object is missing gets no background (ID 0) and opaque black text
// instead of the field values.
void ReadState(MonoObject* style, const char* name, GUIStyleState& state)
{
    MonoObject* managed = FieldValue<MonoObject*>(style, name);
    // The background is stored as an instance ID, not a pointer, so the native style holds no
    // direct reference to the texture.
    state.m_Background = managed ? WrapperToInstanceID(FieldValue<MonoObject*>(managed, "m_Background")) : 0;
    state.m_TextColor = managed ? FieldValue<ColorRGBAf>(managed, "m_TextColor") : ColorRGBAf(0, 0, 0, 1);
}

// A missing edges object needs no special case: FieldValue returns 0 for each of the four sides
// when the object is null.
void ReadEdges(MonoObject* style, const char* name, GUIStyleEdges& edges)
{
    MonoObject* managed = FieldValue<MonoObject*>(style, name);
    edges.left = FieldValue<int32_t>(managed, "m_Left");
    edges.right = FieldValue<int32_t>(managed, "m_Right");
    edges.top = FieldValue<int32_t>(managed, "m_Top");
    edges.bottom = FieldValue<int32_t>(managed, "m_Bottom");
}

void DeleteStyle(void* record)
{
    delete static_cast<GUIStyle*>(record);
}

// Tracks the new style before storing it in the managed field; unlike the keyboard constructor,
// self is not checked for null first.
void GUIStyle_Init(MonoObject* self)
{
    auto* style = new GUIStyle();
    TrackNativeRecord(&DeleteStyle, style);
    NativeRecordField(self) = style;
}

// Runs on the finalizer thread: the record is released on the main thread.
void GUIStyle_Cleanup(MonoObject* self)
{
    void* record = NativeRecordField(self);
    // Cleared even when empty, so Cleanup can run more than once and only the first call with a
    // record queues a release.
    NativeRecordField(self) = nullptr;
    if (record && UntrackNativeRecord(record))
        ReleaseNativeRecordOnMainThread(&DeleteStyle, record);
}

// The native style only sees managed changes when this copies them over; every call rereads all
// states, edges and scalars by field name, so the managed field names must stay as written here.
void GUIStyle_Internal_ApplyToCache(MonoObject* self)
{
    GUIStyle& style = StyleOf(NativeRecordField(self));
    ReadState(self, "m_Normal", style.m_Normal);
    ReadState(self, "m_Hover", style.m_Hover);
    ReadState(self, "m_Active", style.m_Active);
    ReadState(self, "m_Focused", style.m_Focused);
    ReadState(self, "m_OnNormal", style.m_OnNormal);
    ReadState(self, "m_OnHover", style.m_OnHover);
    ReadState(self, "m_OnActive", style.m_OnActive);
    ReadState(self, "m_OnFocused", style.m_OnFocused);
    ReadEdges(self, "m_Border", style.m_Border);
    ReadEdges(self, "m_Padding", style.m_Padding);
    ReadEdges(self, "m_Margin", style.m_Margin);
    ReadEdges(self, "m_Overflow", style.m_Overflow);
    // The font is kept as an instance ID like the state backgrounds; a null managed font goes
    // through WrapperToInstanceID as given.
    style.m_Font = WrapperToInstanceID(FieldValue<MonoObject*>(self, "m_Font"));
    style.m_ImagePosition = FieldValue<int32_t>(self, "m_ImagePosition");
    style.m_Alignment = FieldValue<int32_t>(self, "m_Alignment");
    // The managed bool is read as a single byte and turned into a native bool by comparing with
    // zero.
    style.m_WordWrap = FieldValue<uint8_t>(self, "m_WordWrap") != 0;
    style.m_Clipping = FieldValue<int32_t>(self, "m_TextClipping");
    style.m_ContentOffset = FieldValue<Vector2f>(self, "m_ContentOffset");
    style.m_ClipOffset = FieldValue<Vector2f>(self, "m_ClipOffset");
    style.m_FixedWidth = FieldValue<float>(self, "m_FixedWidth");
    style.m_FixedHeight = FieldValue<float>(self, "m_FixedHeight");
    style.m_FontSize = FieldValue<int32_t>(self, "m_FontSize");
    style.m_FontStyle = FieldValue<int32_t>(self, "m_FontStyle");
}

float GUIStyle_Internal_GetLineHeight(void* style)
{
    return StyleOf(style).GetLineHeight();
}

// Mirrors the managed argument block passed by pointer to Internal_Draw; the field order and types
// must stay the same on both sides, and style holds the native record pointer, not a wrapper.
struct ManagedDrawArguments
{
    MonoString* text;
    MonoObject* image;
    void* style;
    Rectf position;
};

// The text is viewed as UTF-16 rather than converted, and a non-texture image arrives as null.
void GUIStyle_Internal_Draw(ManagedDrawArguments* arguments, bool isHover, bool isActive, bool on,
                            bool hasKeyboardFocus)
{
    StyleOf(arguments->style)
        .Draw(arguments->position, MonoStringToUTF16View(arguments->text), ImageOf(arguments->image), isHover, isActive,
              on, hasKeyboardFocus);
}

// The flash offset is the GUI manager's last input time, returned unchanged.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    return GetGUIManager().m_LastInputTime;
}

void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(void* style, const Rectf* position, MonoString* text, MonoObject* image,
                                                int index, const ColorRGBAf* color)
{
    StyleOf(style).DrawCursor(*position, MonoStringToUTF16View(text), ImageOf(image), index, *color);
}

// The selection argument block puts the style first, unlike the draw block, and carries the
// selection's first and last index and both colors.
struct ManagedSelectionArguments
{
    void* style;
    MonoString* text;
    MonoObject* image;
    Rectf position;
    int first, last;
    ColorRGBAf cursorColor, selectionColor;
};

void GUIStyle_Internal_DrawWithTextSelection(ManagedSelectionArguments* arguments, bool isHover, bool isActive, bool on,
                                             bool hasKeyboardFocus, bool drawSelectionAsComposition)
{
    StyleOf(arguments->style)
        .DrawWithTextSelection(arguments->position, MonoStringToUTF16View(arguments->text), ImageOf(arguments->image),
                               isHover, isActive, on, hasKeyboardFocus, drawSelectionAsComposition, arguments->first,
                               arguments->last, arguments->cursorColor, arguments->selectionColor);
}

void GUIStyle_SetDefaultFont(MonoObject* font)
{
    // A null or non-font argument resets the default font to instance ID 0 rather than raising.
    Font* chosen = DynamicCastByClassID<Font>(WrapperToObjectUnchecked(font));
    GetGUIDrawingState().defaultFont = chosen ? chosen->GetInstanceID() : 0;
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, const Rectf* position, MonoString* text,
                                                            MonoObject* image, int index, Vector2f* result)
{
    *result = StyleOf(style).GetCursorPixelPosition(*position, MonoStringToUTF16View(text), ImageOf(image), index);
}

int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(void* style, const Rectf* position, MonoString* text,
                                                         MonoObject* image, const Vector2f* point)
{
    // Maps a point inside the laid-out content back to an index into the text.
    return StyleOf(style).GetCursorStringIndex(*position, MonoStringToUTF16View(text), ImageOf(image), *point);
}

void GUIStyle_Internal_CalcSize(void* style, MonoString* text, MonoObject* image, Vector2f* size)
{
    *size = StyleOf(style).CalcSize(MonoStringToUTF16View(text), ImageOf(image));
}

float GUIStyle_Internal_CalcHeight(void* style, MonoString* text, MonoObject* image, float width)
{
    return StyleOf(style).CalcHeight(MonoStringToUTF16View(text), ImageOf(image), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* style, MonoString* text, MonoObject* image, float* minWidth,
                                       float* maxWidth)
{
    // Both widths are written through the managed pointers by reference, so the two values come
    // from one layout pass.
    StyleOf(style).CalcMinMaxWidth(MonoStringToUTF16View(text), ImageOf(image), *minWidth, *maxWidth);
}

// ---- GUIUtility ----

std::string& CopyBuffer()
{
    // A function-local static string, so every get and set of the copy buffer shares this one
    // value for the life of the process.
    static std::string buffer;
    return buffer;
}

void GUIUtility_SetDidGUIWindowsEatLastEvent(bool value)
{
    GetGUIManager().m_DidGUIWindowsEatLastEvent = value;
}
MonoString* GUIUtility_get_systemCopyBuffer()
{
    return MonoStringFromStdString(CopyBuffer());
}
void GUIUtility_set_systemCopyBuffer(MonoString* text)
{
    // A null managed string clears the buffer instead of raising.
    CopyBuffer() = text ? MonoStringToStdString(text) : std::string();
}

// The built-in skin in slot 0; the index is checked against the three slots. Data without a skin asset leaves the
// slot empty and the managed side draws with its own default skin.
MonoObject* GUIUtility_Internal_LoadSkin(int index)
{
    // Holds instance IDs, not pointers; only slot 0 is ever filled here, so slots 1 and 2 keep
    // whatever ID they started with.
    static int skins[3] = {0, 0, 0};
    if (index < 0 || index >= 3)
        return nullptr;
    // Runs again whenever the stored ID no longer resolves, so a skin that has been unloaded is
    // looked up again on the next call; an index of 3 or more returns null before this check.
    if (!InstanceIDToObject(skins[0]))
    {
        Object* builtin =
            GetBuiltinResourceManager().GetOptionalResource(ClassID(MonoBehaviour), "GameSkin/GameSkin.guiskin");
        skins[0] = builtin ? builtin->GetInstanceID() : 0;
    }
    // The skin is a script object, so its managed instance is returned; an ID that does not
    // resolve to a script object gives null.
    MonoBehaviour* skin = DynamicCastByClassID<MonoBehaviour>(InstanceIDToObject(skins[index]));
    return skin ? skin->GetInstance() : nullptr;
}

// Does nothing when called.
void GUIUtility_Internal_ExitGUI() {}
void GUIUtility_SetHasKeyboardControl(bool)
{
    GetGUIManager().m_HasKeyboardControl = true;
}
void GUIUtility_SetKeyboardDirection(int direction)
{
    GetGUIManager().m_KeyboardDirection = direction;
}
int GUIUtility_GetKeyboardDirection()
{
    return GetGUIManager().m_KeyboardDirection;
}

bool GUIUtility_CurrentScriptHasKeyboardFocus()
{
    const GUIManager& manager = GetGUIManager();
    // Needs a nonzero current script ID, so two IDs that are both 0 do not count as having focus.
    // Example: current 12 and keyboard 12 gives true; current 0 and keyboard 0 gives false.
    return manager.m_CurrentScriptInstanceID != 0 &&
           manager.m_CurrentScriptInstanceID == manager.m_KeyboardScriptInstanceID;
}

bool GUIUtility_GetMouseUsed()
{
    return GetGUIManager().m_MouseUsed;
}

void GUIUtility_SetMouseUsed(bool used)
{
    GUIManager& manager = GetGUIManager();
    // The flag is stored only during the repaint pass; outside it the call is ignored.
    if (manager.m_InRepaintPass)
        manager.m_MouseUsed = used;
}

void GUIUtility_SetKeyboardScriptInstanceID(int instanceID)
{
    GetGUIManager().m_KeyboardScriptInstanceID = instanceID;
}

bool GUIUtility_get_textFieldInput()
{
    InputManager* input = GetInputManagerPtr();
    // With no input manager, text field input reads as off.
    return input && input->GetTextFieldInput();
}

void GUIUtility_set_textFieldInput(bool enabled)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(enabled);
}

MonoString* GUIUtility_get_compositionString()
{
    InputManager* input = GetInputManagerPtr();
    // Without an input manager the composition string reads as empty.
    return MonoStringFromStdString(input ? input->GetCompositionString() : std::string());
}

void GUIUtility_INTERNAL_get_textFieldCursorPos(Vector2f* position)
{
    // Without an input manager the cursor position reads as the default Vector2f.
    InputManager* input = GetInputManagerPtr();
    *position =
        input ? Vector2f(input->GetTextFieldCursorPosition()[0], input->GetTextFieldCursorPosition()[1]) : Vector2f();
}

void GUIUtility_INTERNAL_set_textFieldCursorPos(const Vector2f* position)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldCursorPosition(position->x, position->y);
}
const InternalCallEntry kGUIEntries[] = {
    {"OxbelEngine.GUI::INTERNAL_CALL_Internal_UpdateColors",
     OXBEL_INTERNAL_CALL(GUI_INTERNAL_CALL_Internal_UpdateColors)},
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
    {"OxbelEngine.GUIClip::INTERNAL_GetAbsoluteMousePosition",
     OXBEL_INTERNAL_CALL(GUIClip_INTERNAL_GetAbsoluteMousePosition)},
    {"OxbelEngine.GUIClip::End", OXBEL_INTERNAL_CALL(GUIClip_End)},
    {"OxbelEngine.GUIClip::EndThroughException", OXBEL_INTERNAL_CALL(GUIClip_EndThroughException)},
};
const InternalCallEntry kGUISettingsEntries[] = {
    {"OxbelEngine.GUISettings::Internal_GetCursorFlashSpeed",
     OXBEL_INTERNAL_CALL(GUISettings_Internal_GetCursorFlashSpeed)},
};
const InternalCallEntry kGUIStyleEntries[] = {
    {"OxbelEngine.GUIStyle::Init", OXBEL_INTERNAL_CALL(GUIStyle_Init)},
    {"OxbelEngine.GUIStyle::Cleanup", OXBEL_INTERNAL_CALL(GUIStyle_Cleanup)},
    {"OxbelEngine.GUIStyle::Internal_GetLineHeight", OXBEL_INTERNAL_CALL(GUIStyle_Internal_GetLineHeight)},
    {"OxbelEngine.GUIStyle::Internal_ApplyToCache", OXBEL_INTERNAL_CALL(GUIStyle_Internal_ApplyToCache)},
    {"OxbelEngine.GUIStyle::Internal_Draw", OXBEL_INTERNAL_CALL(GUIStyle_Internal_Draw)},
    {"OxbelEngine.GUIStyle::Internal_GetCursorFlashOffset",
     OXBEL_INTERNAL_CALL(GUIStyle_Internal_GetCursorFlashOffset)},
    {"OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
     OXBEL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_DrawCursor)},
    {"OxbelEngine.GUIStyle::Internal_DrawWithTextSelection",
     OXBEL_INTERNAL_CALL(GUIStyle_Internal_DrawWithTextSelection)},
    {"OxbelEngine.GUIStyle::SetDefaultFont", OXBEL_INTERNAL_CALL(GUIStyle_SetDefaultFont)},
    {"OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
     OXBEL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)},
    {"OxbelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
     OXBEL_INTERNAL_CALL(GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex)},
    {"OxbelEngine.GUIStyle::Internal_CalcSize", OXBEL_INTERNAL_CALL(GUIStyle_Internal_CalcSize)},
    {"OxbelEngine.GUIStyle::Internal_CalcHeight", OXBEL_INTERNAL_CALL(GUIStyle_Internal_CalcHeight)},
    {"OxbelEngine.GUIStyle::Internal_CalcMinMaxWidth", OXBEL_INTERNAL_CALL(GUIStyle_Internal_CalcMinMaxWidth)},
};
const InternalCallEntry kGUIUtilityEntries[] = {
    {"OxbelEngine.GUIUtility::SetDidGUIWindowsEatLastEvent",
     OXBEL_INTERNAL_CALL(GUIUtility_SetDidGUIWindowsEatLastEvent)},
    {"OxbelEngine.GUIUtility::get_systemCopyBuffer", OXBEL_INTERNAL_CALL(GUIUtility_get_systemCopyBuffer)},
    {"OxbelEngine.GUIUtility::set_systemCopyBuffer", OXBEL_INTERNAL_CALL(GUIUtility_set_systemCopyBuffer)},
    {"OxbelEngine.GUIUtility::Internal_LoadSkin", OXBEL_INTERNAL_CALL(GUIUtility_Internal_LoadSkin)},
    {"OxbelEngine.GUIUtility::Internal_ExitGUI", OXBEL_INTERNAL_CALL(GUIUtility_Internal_ExitGUI)},
    {"OxbelEngine.GUIUtility::GetInGameWindowsIDList", OXBEL_INTERNAL_CALL(GUIUtility_GetInGameWindowsIDList)},
    {"OxbelEngine.GUIUtility::SetHasKeyboardControl", OXBEL_INTERNAL_CALL(GUIUtility_SetHasKeyboardControl)},
    {"OxbelEngine.GUIUtility::SetKeyboardDirection", OXBEL_INTERNAL_CALL(GUIUtility_SetKeyboardDirection)},
    {"OxbelEngine.GUIUtility::GetKeyboardDirection", OXBEL_INTERNAL_CALL(GUIUtility_GetKeyboardDirection)},
    {"OxbelEngine.GUIUtility::CurrentScriptHasKeyboardFocus",
     OXBEL_INTERNAL_CALL(GUIUtility_CurrentScriptHasKeyboardFocus)},
    {"OxbelEngine.GUIUtility::GetMouseUsed", OXBEL_INTERNAL_CALL(GUIUtility_GetMouseUsed)},
    {"OxbelEngine.GUIUtility::SetMouseUsed", OXBEL_INTERNAL_CALL(GUIUtility_SetMouseUsed)},
    {"OxbelEngine.GUIUtility::SetKeyboardScriptInstanceID",
     OXBEL_INTERNAL_CALL(GUIUtility_SetKeyboardScriptInstanceID)},
    {"OxbelEngine.GUIUtility::get_textFieldInput", OXBEL_INTERNAL_CALL(GUIUtility_get_textFieldInput)},
    {"OxbelEngine.GUIUtility::set_textFieldInput", OXBEL_INTERNAL_CALL(GUIUtility_set_textFieldInput)},
    {"OxbelEngine.GUIUtility::get_compositionString", OXBEL_INTERNAL_CALL(GUIUtility_get_compositionString)},
    {"OxbelEngine.GUIUtility::INTERNAL_get_textFieldCursorPos",
     OXBEL_INTERNAL_CALL(GUIUtility_INTERNAL_get_textFieldCursorPos)},
    {"OxbelEngine.GUIUtility::INTERNAL_set_textFieldCursorPos",
     OXBEL_INTERNAL_CALL(GUIUtility_INTERNAL_set_textFieldCursorPos)},
};
const InternalCallEntry kIDListEntries[] = {
    {"OxbelEngine.IDList::Internal_SkipToControlID", OXBEL_INTERNAL_CALL(IDList_Internal_SkipToControlID)},
    {"OxbelEngine.IDList::CalculateNextFromHintList", OXBEL_INTERNAL_CALL(IDList_CalculateNextFromHintList)},
    {"OxbelEngine.IDList::ResetIdx", OXBEL_INTERNAL_CALL(IDList_ResetIdx)},
};
} // namespace

// Each count restates the length of its entry array above, so an entry added to or removed from a
// table needs its count changed too.
extern const InternalCallClass kGUIInternalCalls = {"GUI", kGUIEntries, 9};
extern const InternalCallClass kGUIClipInternalCalls = {"GUIClip", kGUIClipEntries, 12};
extern const InternalCallClass kGUISettingsInternalCalls = {"GUISettings", kGUISettingsEntries, 1};
extern const InternalCallClass kGUIStyleInternalCalls = {"GUIStyle", kGUIStyleEntries, 14};
extern const InternalCallClass kGUIUtilityInternalCalls = {"GUIUtility", kGUIUtilityEntries, 18};
extern const InternalCallClass kIDListInternalCalls = {"IDList", kIDListEntries, 3};
