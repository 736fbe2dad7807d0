#include "Runtime/BaseClasses/NamedObject.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(NamedObject)
