#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoTypes.h"

class AudioManager;
class GameObject;
class MonoBehaviour;
class MonoScript;

// The runtime starts once per test executable with the engine assembly and the test scripts, and a headless
// player (time, input, delayed calls, update lists) that the tests drive frame by frame.

// A script asset for a class of the test scripts, registered with the scripting manager and built.
MonoScript* MakeTestScript(const char* className);
MonoClass* GetScriptTestClass(const char* className);
// What the scripts logged since the last call, lines joined by '|'.
std::string DrainScriptLog();
// Runs one player frame after moving the clock on by seconds.
void RunFrame(float seconds = 0.02F);
// Calls a public method of the script instance by name, with one optional argument.
void CallScript(MonoBehaviour& behaviour, const char* methodName, MonoObject* argument = nullptr);
MonoObject* BoxInt(int value);
MonoObject* ManagedString(const char* text);
// An audio manager in its slot whose kit mixes into memory, for scripts that play sounds; StopRecordedAudio takes
// both away again.
AudioManager* StartRecordedAudio();
void StopRecordedAudio(AudioManager* audio);

// Creates game objects and script components for one test and destroys them all afterwards.
class ScriptTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& MakeGameObject(const char* name);
    MonoBehaviour* AddScript(GameObject& gameObject, const char* className);
    void Parent(GameObject& child, GameObject& parent);

private:
    std::vector<int> m_GameObjects;
};
