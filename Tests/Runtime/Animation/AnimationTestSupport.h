#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

class Animation;
class LogCapture;
class NotificationManager;
class AnimationClip;
class AnimationManager;
class GameObject;
class TimeManager;
class Transform;

// Clips made in code, animated game objects, and a time manager on a clock the test moves.
class AnimationTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A loaded clip of that name; position x goes through the (time, value) keys on path (linear slopes).
    AnimationClip& MakeClip(const char* name, std::initializer_list<std::pair<float, float>> positionXKeys = {},
                            const char* path = "");
    // Adds events at the times to the clip and loads it again.
    void AddEvents(AnimationClip& clip, std::initializer_list<float> times);
    // An active game object with an Animation over the clips; the default clip is not played automatically.
    Animation& MakeAnimated(std::initializer_list<AnimationClip*> clips, const char* name = "Animated");
    GameObject& MakeGameObject(const char* name);
    void Parent(GameObject& child, GameObject& parent);
    Transform& TransformOf(GameObject& gameObject);
    Transform& TransformOf(Animation& animation);

    // Moves the clock in frames of at most 0.25 s, each with the manager's frame update.
    void Frame(double seconds);

    TimeManager* time = nullptr;
    AnimationManager* manager = nullptr;
    NotificationManager* notifications = nullptr;
    std::vector<GameObject*> gameObjects;
    std::vector<AnimationClip*> clips;
};

// How many reports contain the text.
int CountReports(const LogCapture& capture, const std::string& text);
