#pragma once
#include "Runtime/BaseClasses/GameManager.h"

// Base of the managers that live for the whole run and are loaded from "mainData".
class GlobalGameManager : public GameManager
{
    OXBEL_DECLARE_CLASS(GlobalGameManager, GameManager)
    GlobalGameManager(BaseAllocator* allocator, ObjectCreationMode mode) : GameManager(allocator, mode) {}
    // The class name of the manager's class.
    const char* GetName() const override;
};
