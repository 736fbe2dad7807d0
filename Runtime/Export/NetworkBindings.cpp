// Internal calls of web requests.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(WWW_InitWWW, "OxbelEngine.WWW::InitWWW")
OXBEL_RELEASE_INTERNAL_CALL_STUB(WWW_DestroyWWW)
OXBEL_UNAVAILABLE_INTERNAL_CALL(WWW_get_error, "OxbelEngine.WWW::get_error")
OXBEL_UNAVAILABLE_INTERNAL_CALL(WWW_get_texture, "OxbelEngine.WWW::get_texture")

const InternalCallEntry kWWWEntries[] = {
    {"OxbelEngine.WWW::InitWWW", OXBEL_INTERNAL_CALL(WWW_InitWWW)},
    {"OxbelEngine.WWW::DestroyWWW", OXBEL_INTERNAL_CALL(WWW_DestroyWWW)},
    {"OxbelEngine.WWW::get_error", OXBEL_INTERNAL_CALL(WWW_get_error)},
    {"OxbelEngine.WWW::get_texture", OXBEL_INTERNAL_CALL(WWW_get_texture)},
};
} // namespace

extern const InternalCallClass kWWWInternalCalls = {"WWW", kWWWEntries, 4};
