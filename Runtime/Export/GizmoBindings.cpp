// Internal calls of gizmos, which draw nothing in the player.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawLine, "OxbelEngine.Gizmos::INTERNAL_CALL_DrawLine")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireSphere, "OxbelEngine.Gizmos::INTERNAL_CALL_DrawWireSphere")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireCube, "OxbelEngine.Gizmos::INTERNAL_CALL_DrawWireCube")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Gizmos_INTERNAL_set_color, "OxbelEngine.Gizmos::INTERNAL_set_color")

const InternalCallEntry kGizmosEntries[] = {
    {"OxbelEngine.Gizmos::INTERNAL_CALL_DrawLine", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawLine)},
    {"OxbelEngine.Gizmos::INTERNAL_CALL_DrawWireSphere", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireSphere)},
    {"OxbelEngine.Gizmos::INTERNAL_CALL_DrawWireCube", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireCube)},
    {"OxbelEngine.Gizmos::INTERNAL_set_color", OXBEL_INTERNAL_CALL(Gizmos_INTERNAL_set_color)},
};
} // namespace

extern const InternalCallClass kGizmosInternalCalls = {"Gizmos", kGizmosEntries, 4};
