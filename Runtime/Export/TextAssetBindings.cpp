// Internal calls of text assets.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(TextAsset_get_text, "OxbelEngine.TextAsset::get_text")

const InternalCallEntry kTextAssetEntries[] = {
    {"OxbelEngine.TextAsset::get_text", OXBEL_INTERNAL_CALL(TextAsset_get_text)},
};
} // namespace

extern const InternalCallClass kTextAssetInternalCalls = {"TextAsset", kTextAssetEntries, 1};
