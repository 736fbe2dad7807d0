#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// The global manager that stores the user tags and user layer names; its data lives in the process-wide
// registries of Tags.h, which its transfer writes and, when read, rebuilds (built-ins first).
class TagManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(TagManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(TagManager)
    TagManager(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode) {}
};
