/*
 * Sets up a physics manager and a resource manager of the test's own around the script host, and
 * takes everything down again after the host has gone. Assets, prefabs and the scripts' own game
 * objects are kept by instance ID in one list, so teardown can destroy whatever still exists.
 * Finger and Tap map world coordinates to mouse pixels and run a frame per step. Probe calls reach
 * static methods of the test scripts by name and argument count.
 */
#include "Tests/Scripts/Game/GameScriptTest.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Utilities/StringUtilities.h"

// Both managers are created and put in their context slots before the script host starts, so
// scripts that run during its setup already find them.
void GameScriptTest::SetUp()
{
    PhysicsManager::InitializeClass();
    m_Physics = static_cast<PhysicsManager*>(Produce(ClassID(PhysicsManager), 0, nullptr, kCreateObjectDefault));
    m_Physics->Reset();
    SetManagerPtrInContext(kPhysicsManagerSlot, m_Physics);
    m_Physics->DidLoad(kDidLoadCreated);
    m_Resources = static_cast<ResourceManager*>(Produce(ClassID(ResourceManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kResourceManagerSlot, m_Resources);
    ScriptTest::SetUp();
}

// The box is made in the current domain; ProbeObject passes it on unboxed because booleans and
// floats are value types.
MonoObject* BoxBool(bool value)
{
    return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &value);
}

MonoObject* BoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}

void GameScriptTest::TearDown()
{
    // Scene game objects are gathered before the host tears down, so the scripts' objects are
    // destroyed along with the assets; prefabs are persistent and were already recorded by
    // AddPrefab.
    std::vector<Object*> gameObjects;
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    for (Object* gameObject : gameObjects)
        if (!gameObject->IsPersistent())
            m_Assets.push_back(gameObject->GetInstanceID());
    ScriptTest::TearDown();
    // Prefabs and the scripts' game objects go with the assets.
    for (int instanceID : m_Assets)
        if (Object* asset = InstanceIDToObject(instanceID))
            DestroyObjectImmediate(asset, true);
    m_Assets.clear();
    // Each manager leaves its context slot before it is destroyed, in the reverse order of
    // creation.
    SetManagerPtrInContext(kResourceManagerSlot, nullptr);
    DestroySingleObject(m_Resources);
    SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
    DestroySingleObject(m_Physics);
    PhysicsManager::CleanupClass();
}

void GameScriptTest::MakeMainCamera()
{
    const int kMainCameraTag = 5;
    GameObject& eye = MakeGameObject("Main Camera");
    FindComponentOfClass<Transform>(eye)->SetPosition(Vector3f(0, 0, -10));
    Camera* camera = static_cast<Camera*>(AddComponentByName(eye, "Camera"));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10);
    eye.SetTag(kMainCameraTag);
}

void GameScriptTest::Finger(float x, float y, bool down)
{
    // A 128-pixel window over 20 units gives 6.4 pixels a unit with the centre at pixel 64, so
    // world x = 2 becomes 64 + 12.8 = 76.8.
    GetInputManager().SetMousePosition(64 + x * 6.4F, 64 + y * 6.4F);
    GetInputManager().SetKeyState(kKeyMouse0, down);
    RunFrame();
}

void GameScriptTest::Tap(float x, float y)
{
    Finger(x, y, true);
    Finger(x, y, false);
}

void GameScriptTest::SetTextResource(const std::string& path, const std::string& text)
{
    // Resource paths are stored lowercased, so the lookup here and the registration below must
    // both lowercase the path.
    ResourceManager::Range existing = m_Resources->GetPathRange(ToLowerString(path));
    for (auto entry = existing.first; entry != existing.second; ++entry)
        if (TextAsset* asset = dynamic_cast<TextAsset*>(entry->second.Get()))
            return (void)asset->SetScript(text);
    TextAsset* asset = static_cast<TextAsset*>(Produce(ClassID(TextAsset), 0, nullptr, kCreateObjectDefault));
    asset->SetName(path.c_str());
    asset->SetScript(text);
    // Recording the asset lets TearDown destroy it.
    m_Assets.push_back(asset->GetInstanceID());
    m_Resources->AddResource(ToLowerString(path), PPtr<Object>(asset));
}

void GameScriptTest::AddPrefab(const std::string& path, GameObject& prefab)
{
    prefab.Deactivate(kDeactivateByScript);
    prefab.SetIsPersistent(true);
    m_Assets.push_back(prefab.GetInstanceID());
    m_Resources->AddResource(ToLowerString(path), PPtr<Object>(&prefab));
}

void GameScriptTest::AddPrefab(const std::string& path, MonoObject* prefab)
{
    GameObject* gameObject = WrapperToObjectOrNull<GameObject>(prefab);
    // On a null or non-GameObject wrapper, the assertion ends this call without registering
    // anything.
    ASSERT_NE(gameObject, nullptr) << path;
    AddPrefab(path, *gameObject);
}

MonoObject* GameScriptTest::ProbeObject(const char* className, const char* method, std::vector<MonoObject*> arguments)
{
    // Overloads are told apart only by how many arguments they take.
    MonoMethod* probe =
        mono_class_get_method_from_name(GetScriptTestClass(className), method, static_cast<int>(arguments.size()));
    EXPECT_NE(probe, nullptr) << className << "." << method;
    if (!probe)
        return nullptr;
    // Value-type parameters take a pointer to the value, not the boxed object.
    std::vector<void*> pointers;
    for (MonoObject* argument : arguments)
        pointers.push_back(argument && mono_class_is_valuetype(mono_object_get_class(argument))
                               ? mono_object_unbox(argument)
                               : argument);
    return CallStaticMonoMethod(probe, pointers.empty() ? nullptr : pointers.data());
}

std::string GameScriptTest::Probe(const char* className, const char* method, std::vector<MonoObject*> arguments)
{
    MonoObject* result = ProbeObject(className, method, std::move(arguments));
    // The result is read as a managed string; a null result gives an empty text.
    return result ? MonoStringToStdString(reinterpret_cast<MonoString*>(result)) : std::string();
}
