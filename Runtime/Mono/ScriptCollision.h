#pragma once
#include "Runtime/Mono/MonoTypes.h"

struct ContactRecord;

// The managed Collision a script's OnCollisionEnter, OnCollisionStay or OnCollisionExit receives, made from the
// contact record of the message for the side its receiverSide names: the other side's body and collider, the
// other side's velocity relative to the receiver, and the points with normals pointing at the receiver. Null
// when the engine assembly has no Collision class. Main thread only.
MonoObject* CreateScriptCollision(const ContactRecord& record);
