// Internal calls of the math value types computed natively.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_Inverse, "OxbelEngine.Matrix4x4::INTERNAL_CALL_Inverse")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_TRS, "OxbelEngine.Matrix4x4::INTERNAL_CALL_TRS")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Quaternion_INTERNAL_CALL_AngleAxis, "OxbelEngine.Quaternion::INTERNAL_CALL_AngleAxis")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Quaternion_INTERNAL_CALL_FromToRotation, "OxbelEngine.Quaternion::INTERNAL_CALL_FromToRotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Quaternion_INTERNAL_CALL_LookRotation, "OxbelEngine.Quaternion::INTERNAL_CALL_LookRotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Inverse, "OxbelEngine.Quaternion::INTERNAL_CALL_Inverse")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_ToEulerRad, "OxbelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_FromEulerRad, "OxbelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad")

const InternalCallEntry kMatrix4x4Entries[] = {
    {"OxbelEngine.Matrix4x4::INTERNAL_CALL_Inverse", OXBEL_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_Inverse)},
    {"OxbelEngine.Matrix4x4::INTERNAL_CALL_TRS", OXBEL_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_TRS)},
};
const InternalCallEntry kQuaternionEntries[] = {
    {"OxbelEngine.Quaternion::INTERNAL_CALL_AngleAxis", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_AngleAxis)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_FromToRotation", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_FromToRotation)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_LookRotation", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_LookRotation)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_Inverse", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Inverse)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_ToEulerRad)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_FromEulerRad)},
};
} // namespace

extern const InternalCallClass kMatrix4x4InternalCalls = {"Matrix4x4", kMatrix4x4Entries, 2};
extern const InternalCallClass kQuaternionInternalCalls = {"Quaternion", kQuaternionEntries, 6};
