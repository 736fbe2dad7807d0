#pragma once
#include <string>
#include <vector>

#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"

class Object;
class PhysicsManager;
class ResourceManager;

// Runs the game's scripts over a physics scene and a resource table of the test's own: text assets and prefab
// game objects registered under resource paths. Everything a test made, scripts' objects included, goes after it.
MonoObject* BoxBool(bool value);
MonoObject* BoxFloat(float value);

class GameScriptTest : public ScriptTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An orthographic main camera 20 units high over the origin; without a render manager it sees a 128 x 128
    // window, so a pixel is 20/128 units and the window's centre is the origin.
    void MakeMainCamera();
    // One frame with the finger (the primary mouse button) at world (x, y) in the main camera's view, down or up.
    void Finger(float x, float y, bool down);
    void Tap(float x, float y);
    // Registers a text asset (or changes the text of the one already there) under a resource path.
    void SetTextResource(const std::string& path, const std::string& text);
    // Registers a game object as a prefab: an inactive asset the scripts can clone (clones start active).
    void AddPrefab(const std::string& path, GameObject& prefab);
    void AddPrefab(const std::string& path, MonoObject* prefab);
    // Calls a static method of a probe class of the test scripts and answers its result.
    MonoObject* ProbeObject(const char* className, const char* method, std::vector<MonoObject*> arguments = {});
    // The same for a probe that answers a text (empty for none).
    std::string Probe(const char* className, const char* method, std::vector<MonoObject*> arguments = {});

private:
    ResourceManager* m_Resources = nullptr;
    PhysicsManager* m_Physics = nullptr;
    std::vector<int> m_Assets;
};
