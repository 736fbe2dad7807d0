#pragma once
#include "Runtime/BaseClasses/ObjectDefines.h"

// The common base of game objects, components and named assets; adds nothing to Object.
class EditorExtension : public Object
{
    OXBEL_DECLARE_CLASS(EditorExtension, Object)
    EditorExtension(BaseAllocator* allocator, ObjectCreationMode mode) : Object(allocator, mode) {}
};
