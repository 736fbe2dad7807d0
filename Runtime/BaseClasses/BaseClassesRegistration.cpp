/*
 * Registers each class of the base-class area with the class registry. Every call passes the class
 * ID and that class's RegisterClassAndBase function, with null for both the init callback and the
 * cleanup callback, and the calls are listed alphabetically by class name.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TextAsset.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterBaseClassesClasses()
{
    RegisterClassCallbacks(ClassID(Component), &Component::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(EditorExtension), &EditorExtension::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(GameManager), &GameManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(GameObject), &GameObject::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(LevelGameManager), &LevelGameManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(NamedObject), &NamedObject::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(NotificationManager), &NotificationManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(TagManager), &TagManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(TextAsset), &TextAsset::RegisterClassAndBase, nullptr, nullptr);
}
