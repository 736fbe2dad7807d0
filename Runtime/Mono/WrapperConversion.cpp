#include "Runtime/Mono/WrapperConversion.h"

#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoExceptions.h"

Object* WrapperToObjectUnchecked(MonoObject* wrapper)
{
    if (!wrapper)
        return nullptr;
    ManagedWrapperFields* fields = GetWrapperFields(wrapper);
    if (fields->cachedPtr)
        return fields->cachedPtr;
    // The wrapper of an unloaded object still names it: load it again (not cached back into the wrapper).
    return fields->instanceID != 0 ? DereferenceInstanceID(fields->instanceID) : nullptr;
}

Object* WrapperToUncachedObjectChecked(MonoObject* wrapper)
{
    Object* object = WrapperToObjectUnchecked(wrapper);
    if (!object)
        RaiseNullReferenceException();
    return object;
}

int WrapperToInstanceID(MonoObject* wrapper)
{
    return wrapper ? GetWrapperFields(wrapper)->instanceID : 0;
}
