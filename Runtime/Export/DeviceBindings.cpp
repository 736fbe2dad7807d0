// Internal calls of the on-screen keyboard and the device settings.
#include <cstdint>
#include <string>

#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/Keyboard.h"
#include "PlatformDependent/Player/KeyboardRecord.h"
#include "PlatformDependent/Player/KeyboardViewController.h"
#include "PlatformDependent/Player/Reachability.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/NativeRecordRelease.h"

namespace
{
// Every keyboard call that takes self passes it through here, so a null managed keyboard raises a
// null reference exception before any record is read or made.
MonoObject* WrapperOrRaise(MonoObject* self)
{
    if (!self)
        RaiseNullReferenceException();
    return self;
}

// The managed keyboard's first field holds its record (0 when it has none).
KeyboardRecord* RecordOf(MonoObject* self)
{
    // Null when the keyboard has no record, either before the constructor helper has stored one or
    // after Destroy cleared it; callers check for that.
    return static_cast<KeyboardRecord*>(NativeRecordField(WrapperOrRaise(self)));
}

// The one release function for keyboard records, given both to tracking and to the main-thread
// release; it tears down the keyboard state first and then frees the object the constructor helper
// allocated with new.
void ReleaseKeyboardRecord(void* record)
{
    KeyboardRecord* keyboard = static_cast<KeyboardRecord*>(record);
    DestroyKeyboardRecord(*keyboard);
    delete keyboard;
}

// The arguments of the keyboard's constructor helper, passed by value in this layout.
struct KeyboardArguments
{
    MonoString* text;
    MonoString* placeholder;
    // Passed to KeyboardOpen as an int; the remaining fields are flags that count as true when
    // nonzero.
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

// Runs on the finalizer thread: the field is cleared now and the record freed on the main thread.
void iPhoneKeyboard_Destroy(MonoObject* self)
{
    // A keyboard that never got a record, or was already destroyed, returns here with nothing to
    // release.
    void* record = NativeRecordField(self);
    if (!record)
        return;
    // Cleared before the release is queued, so calls that arrive later find no record and fall
    // back to their defaults.
    NativeRecordField(self) = nullptr;
    // The release is queued only when UntrackNativeRecord reports the record, so a record dropped
    // from tracking elsewhere is not freed a second time here.
    if (UntrackNativeRecord(record))
        ReleaseNativeRecordOnMainThread(&ReleaseKeyboardRecord, record);
}

// Opens the on-screen keyboard with these settings; the new record belongs to the managed keyboard.
void iPhoneKeyboard_iPhoneKeyboard_InternalConstructorHelper(MonoObject* self, KeyboardArguments arguments)
{
    // Checks self before allocating, so a null keyboard raises without leaving an allocated record
    // behind.
    MonoObject* keyboard = WrapperOrRaise(self);
    KeyboardRecord* record = new KeyboardRecord();
    KeyboardOpen(*record, MonoStringToStdString(arguments.text), static_cast<int>(arguments.keyboardType),
                 arguments.autocorrection != 0, arguments.multiline != 0, arguments.secure != 0, arguments.alert != 0,
                 MonoStringToStdString(arguments.placeholder));
    // The record is stored in the managed field and then tracked with the same release function
    // Destroy later uses.
    NativeRecordField(keyboard) = record;
    TrackNativeRecord(&ReleaseKeyboardRecord, record);
}

MonoString* iPhoneKeyboard_get_text(MonoObject* self)
{
    KeyboardRecord* record = RecordOf(self);
    // A keyboard without a record reads as an empty string.
    return MonoStringFromStdString(record ? GetKeyboardText(*record) : std::string());
}

void iPhoneKeyboard_set_text(MonoObject* self, MonoString* text)
{
    // Setting text on a keyboard without a record changes nothing and raises nothing.
    if (KeyboardRecord* record = RecordOf(self))
        SetKeyboardText(*record, MonoStringToStdString(text));
}

void iPhoneKeyboard_set_active(MonoObject* self, bool active)
{
    // Without a record the call has no effect.
    if (KeyboardRecord* record = RecordOf(self))
        SetKeyboardActive(*record, active);
}

bool iPhoneKeyboard_get_done(MonoObject* self)
{
    // IsKeyboardDone takes no record, so it reports the shared keyboard state; a keyboard without
    // a record reads false whatever that state is.
    return RecordOf(self) && IsKeyboardDone();
}

void iPhoneKeyboard_set_autorotateToPortrait(bool allowed)
{
    // Each of the four autorotation setters passes its own fixed code, 1 to 4, for its orientation
    // to the same call; none of them checks a keyboard record.
    SetKeyboardAutorotation(1, allowed);
}

void iPhoneKeyboard_set_autorotateToPortraitUpsideDown(bool allowed)
{
    SetKeyboardAutorotation(2, allowed);
}

void iPhoneKeyboard_set_autorotateToLandscapeLeft(bool allowed)
{
    SetKeyboardAutorotation(3, allowed);
}

void iPhoneKeyboard_set_autorotateToLandscapeRight(bool allowed)
{
    SetKeyboardAutorotation(4, allowed);
}

int iPhoneSettings_get_screenOrientation()
{
    return GetScreenManager().GetScreenOrientation();
}

// Values above 4 and the current orientation change nothing.
void iPhoneSettings_set_screenOrientation(int orientation)
{
    // Passes the value through as given; the screen manager decides which requests take effect.
    GetScreenManager().RequestOrientation(orientation);
}

MonoString* iPhoneSettings_get_model()
{
    // Converts the device model string into a new managed string on each call.
    return MonoStringFromStdString(GetDeviceModel());
}

int iPhoneSettings_get_generation()
{
    return GetDeviceGeneration();
}

// From the machine's network interfaces (0 none, 1 carrier data network, 2 local-area network).
int iPhoneSettings_get_internetReachability()
{
    return GetInternetReachability();
}

const InternalCallEntry kiPhoneKeyboardEntries[] = {
    {"OxbelEngine.iPhoneKeyboard::Destroy", OXBEL_INTERNAL_CALL(iPhoneKeyboard_Destroy)},
    {"OxbelEngine.iPhoneKeyboard::iPhoneKeyboard_InternalConstructorHelper",
     OXBEL_INTERNAL_CALL(iPhoneKeyboard_iPhoneKeyboard_InternalConstructorHelper)},
    {"OxbelEngine.iPhoneKeyboard::get_text", OXBEL_INTERNAL_CALL(iPhoneKeyboard_get_text)},
    {"OxbelEngine.iPhoneKeyboard::set_text", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_text)},
    {"OxbelEngine.iPhoneKeyboard::set_active", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_active)},
    {"OxbelEngine.iPhoneKeyboard::get_done", OXBEL_INTERNAL_CALL(iPhoneKeyboard_get_done)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToPortrait",
     OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToPortrait)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToPortraitUpsideDown",
     OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToPortraitUpsideDown)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToLandscapeLeft",
     OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToLandscapeLeft)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToLandscapeRight",
     OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToLandscapeRight)},
};
const InternalCallEntry kiPhoneSettingsEntries[] = {
    {"OxbelEngine.iPhoneSettings::get_screenOrientation", OXBEL_INTERNAL_CALL(iPhoneSettings_get_screenOrientation)},
    {"OxbelEngine.iPhoneSettings::set_screenOrientation", OXBEL_INTERNAL_CALL(iPhoneSettings_set_screenOrientation)},
    {"OxbelEngine.iPhoneSettings::get_model", OXBEL_INTERNAL_CALL(iPhoneSettings_get_model)},
    {"OxbelEngine.iPhoneSettings::get_generation", OXBEL_INTERNAL_CALL(iPhoneSettings_get_generation)},
    {"OxbelEngine.iPhoneSettings::get_internetReachability",
     OXBEL_INTERNAL_CALL(iPhoneSettings_get_internetReachability)},
};
} // namespace

// The 10 and the 5 restate the lengths of their entry arrays, so each count must move with its
// table.
extern const InternalCallClass kiPhoneKeyboardInternalCalls = {"iPhoneKeyboard", kiPhoneKeyboardEntries, 10};
extern const InternalCallClass kiPhoneSettingsInternalCalls = {"iPhoneSettings", kiPhoneSettingsEntries, 5};
