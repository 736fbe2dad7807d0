/*
 * Implements the manager base: the destructor clears the manager-table slots that hold it, and
 * raycasts answer false by default.
 */
#include "Runtime/BaseClasses/GameManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(GameManager)

GameManager::~GameManager()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (GetManagerPtrFromContext(slot) == this)
            SetManagerPtrInContext(slot, nullptr);
}

bool GameManager::RaycastTest(const Ray&, float, int)
{
    return false;
}
