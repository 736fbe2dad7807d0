#pragma once
#include "Runtime/Mono/MonoTypes.h"

struct ScriptClassLayout;

// The serialized fields of a script instance, walked after the behaviour's engine data: bases' fields first,
// then the class's own in declaration order, nested [Serializable] objects inline up to depth 8. One walk per
// transfer kind (type tree, binary write, binary read, reference remap); instantiated for those four.
// Reading never trusts the stored data: counts are checked against the bytes left, and a field whose data ran
// past the object keeps its value. instance may be null while a type tree is built.
template <class TransferFunction>
void TransferScriptObject(MonoObject* instance, const ScriptClassLayout& layout, int depth, TransferFunction& transfer);
