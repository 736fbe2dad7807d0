#pragma once
#include "Runtime/BaseClasses/GameManager.h"

// Base of the per-scene settings managers, which come and go with each level.
class LevelGameManager : public GameManager
{
    OXBEL_DECLARE_CLASS(LevelGameManager, GameManager)
    LevelGameManager(BaseAllocator* allocator, ObjectCreationMode mode) : GameManager(allocator, mode) {}
    // The class name of the manager's class.
    const char* GetName() const override;
};
