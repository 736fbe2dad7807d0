// Internal calls of gizmos: editor drawing, which the player does not do. Each returns at once.
#include "Runtime/Export/InternalCallTable.h"

namespace
{
// The parameters stay unnamed because nothing reads them; by the header's rule they stand for
// managed value types passed by reference.
void Gizmos_INTERNAL_CALL_DrawLine(const void*, const void*) {}

void Gizmos_INTERNAL_CALL_DrawWireSphere(const void*, float) {}

void Gizmos_INTERNAL_CALL_DrawWireCube(const void*, const void*) {}

void Gizmos_INTERNAL_set_color(const void*) {}

const InternalCallEntry kGizmosEntries[] = {
    {"OxbelEngine.Gizmos::INTERNAL_CALL_DrawLine", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawLine)},
    {"OxbelEngine.Gizmos::INTERNAL_CALL_DrawWireSphere", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireSphere)},
    {"OxbelEngine.Gizmos::INTERNAL_CALL_DrawWireCube", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireCube)},
    {"OxbelEngine.Gizmos::INTERNAL_set_color", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_set_color)},
};
} // namespace

// The count 4 is written by hand and must equal the entries in kGizmosEntries, since
// GetInternalCallCount sums these counts.
extern const InternalCallClass kGizmosInternalCalls = {"Gizmos", kGizmosEntries, 4};
