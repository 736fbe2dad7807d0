// Internal calls of the on-screen keyboard and the device settings.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_RELEASE_INTERNAL_CALL_STUB(iPhoneKeyboard_Destroy)
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_iPhoneKeyboard_InternalConstructorHelper, "OxbelEngine.iPhoneKeyboard::iPhoneKeyboard_InternalConstructorHelper")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_get_text, "OxbelEngine.iPhoneKeyboard::get_text")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_set_text, "OxbelEngine.iPhoneKeyboard::set_text")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_set_active, "OxbelEngine.iPhoneKeyboard::set_active")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_get_done, "OxbelEngine.iPhoneKeyboard::get_done")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToPortrait, "OxbelEngine.iPhoneKeyboard::set_autorotateToPortrait")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToPortraitUpsideDown, "OxbelEngine.iPhoneKeyboard::set_autorotateToPortraitUpsideDown")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToLandscapeLeft, "OxbelEngine.iPhoneKeyboard::set_autorotateToLandscapeLeft")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToLandscapeRight, "OxbelEngine.iPhoneKeyboard::set_autorotateToLandscapeRight")

OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneSettings_get_screenOrientation, "OxbelEngine.iPhoneSettings::get_screenOrientation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneSettings_set_screenOrientation, "OxbelEngine.iPhoneSettings::set_screenOrientation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneSettings_get_model, "OxbelEngine.iPhoneSettings::get_model")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneSettings_get_generation, "OxbelEngine.iPhoneSettings::get_generation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(iPhoneSettings_get_internetReachability, "OxbelEngine.iPhoneSettings::get_internetReachability")

const InternalCallEntry kiPhoneKeyboardEntries[] = {
    {"OxbelEngine.iPhoneKeyboard::Destroy", OXBEL_INTERNAL_CALL(iPhoneKeyboard_Destroy)},
    {"OxbelEngine.iPhoneKeyboard::iPhoneKeyboard_InternalConstructorHelper", OXBEL_INTERNAL_CALL(iPhoneKeyboard_iPhoneKeyboard_InternalConstructorHelper)},
    {"OxbelEngine.iPhoneKeyboard::get_text", OXBEL_INTERNAL_CALL(iPhoneKeyboard_get_text)},
    {"OxbelEngine.iPhoneKeyboard::set_text", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_text)},
    {"OxbelEngine.iPhoneKeyboard::set_active", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_active)},
    {"OxbelEngine.iPhoneKeyboard::get_done", OXBEL_INTERNAL_CALL(iPhoneKeyboard_get_done)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToPortrait", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToPortrait)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToPortraitUpsideDown", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToPortraitUpsideDown)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToLandscapeLeft", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToLandscapeLeft)},
    {"OxbelEngine.iPhoneKeyboard::set_autorotateToLandscapeRight", OXBEL_INTERNAL_CALL(iPhoneKeyboard_set_autorotateToLandscapeRight)},
};
const InternalCallEntry kiPhoneSettingsEntries[] = {
    {"OxbelEngine.iPhoneSettings::get_screenOrientation", OXBEL_INTERNAL_CALL(iPhoneSettings_get_screenOrientation)},
    {"OxbelEngine.iPhoneSettings::set_screenOrientation", OXBEL_INTERNAL_CALL(iPhoneSettings_set_screenOrientation)},
    {"OxbelEngine.iPhoneSettings::get_model", OXBEL_INTERNAL_CALL(iPhoneSettings_get_model)},
    {"OxbelEngine.iPhoneSettings::get_generation", OXBEL_INTERNAL_CALL(iPhoneSettings_get_generation)},
    {"OxbelEngine.iPhoneSettings::get_internetReachability", OXBEL_INTERNAL_CALL(iPhoneSettings_get_internetReachability)},
};
} // namespace

extern const InternalCallClass kiPhoneKeyboardInternalCalls = {"iPhoneKeyboard", kiPhoneKeyboardEntries, 10};
extern const InternalCallClass kiPhoneSettingsInternalCalls = {"iPhoneSettings", kiPhoneSettingsEntries, 5};
