/*
 * Gives every global game manager its class name as its object name.
 */
#include "Runtime/BaseClasses/GlobalGameManager.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(GlobalGameManager)

const char* GlobalGameManager::GetName() const
{
    return GetClassName().c_str();
}
