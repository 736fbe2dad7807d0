#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoTypes.h"

// Engine-object arguments of internal calls: a wrapper becomes the engine object it stands for.

// Never null: a null wrapper, or one whose object is gone and cannot be loaded, raises NullReferenceException
// with an empty message into the calling script. Uses the cached pointer when set, else the instance ID.
Object* WrapperToObjectChecked(MonoObject* wrapper);
// Null for a null wrapper and for one whose object is gone; no class check (the caller checks).
Object* WrapperToObjectUnchecked(MonoObject* wrapper);
// 0 for a null wrapper.
int WrapperToInstanceID(MonoObject* wrapper);

template <class T>
T* WrapperToObject(MonoObject* wrapper)
{
    return static_cast<T*>(WrapperToObjectChecked(wrapper));
}

// Null for a null wrapper, a destroyed object, or an object that is not a T.
template <class T>
T* WrapperToObjectOrNull(MonoObject* wrapper)
{
    return DynamicCastByClassID<T>(WrapperToObjectUnchecked(wrapper));
}
