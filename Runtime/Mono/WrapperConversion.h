#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoTypes.h"

// Engine-object arguments of internal calls: a wrapper becomes the engine object it stands for.

// WrapperToObjectChecked for a wrapper without a cached pointer: loads by instance ID or raises.
Object* WrapperToUncachedObjectChecked(MonoObject* wrapper);

// Never null: a null wrapper, or one whose object is gone and cannot be loaded, raises NullReferenceException
// with an empty message into the calling script. Uses the cached pointer when set (inline: every internal call of
// an engine object starts here), else the instance ID.
inline Object* WrapperToObjectChecked(MonoObject* wrapper)
{
    if (wrapper)
        if (Object* cached = GetWrapperFields(wrapper)->cachedPtr)
            return cached;
    return WrapperToUncachedObjectChecked(wrapper);
}
// Null for a null wrapper and for one whose object is gone; no class check (the caller checks).
Object* WrapperToObjectUnchecked(MonoObject* wrapper);
// 0 for a null wrapper.
int WrapperToInstanceID(MonoObject* wrapper);

template <class T> T* WrapperToObject(MonoObject* wrapper)
{
    return static_cast<T*>(WrapperToObjectChecked(wrapper));
}

// Null for a null wrapper, a destroyed object, or an object that is not a T.
template <class T> T* WrapperToObjectOrNull(MonoObject* wrapper)
{
    return DynamicCastByClassID<T>(WrapperToObjectUnchecked(wrapper));
}
