/*
 * Registers the abstract class; a manager's name is its class name.
 */
#include "Runtime/BaseClasses/LevelGameManager.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(LevelGameManager)

const char* LevelGameManager::GetName() const
{
    return GetClassName().c_str();
}
