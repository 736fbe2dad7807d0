// Internal calls of text assets.
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/WrapperConversion.h"

namespace
{
// Text that is not valid UTF-8 gives the empty string.
MonoString* TextAsset_get_text(MonoObject* self)
{
    return MonoStringFromStdString(WrapperToObject<TextAsset>(self)->GetScript());
}

const InternalCallEntry kTextAssetEntries[] = {
    {"OxbelEngine.TextAsset::get_text", OXBEL_INTERNAL_CALL(TextAsset_get_text)},
};
} // namespace

extern const InternalCallClass kTextAssetInternalCalls = {"TextAsset", kTextAssetEntries, 1};
