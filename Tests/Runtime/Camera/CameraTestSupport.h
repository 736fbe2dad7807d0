#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class Camera;
class GameObject;

// A component that notes the camera messages its game object hears ("<name> OnPreCull" ...) and may act on them.
class CameraListener : public Component
{
public:
    static const int kClassID = 190;

    CameraListener(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    static int GetClassIDStatic() { return kClassID; }
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();

    static std::vector<std::string>& Heard();
    std::function<void()> onPreCull;
};

// The engine's classes, the listener and the message tables, once per process.
void SetUpCameraTestEngine();
// A game object with a transform, a camera and a listener, active.
GameObject& MakeCameraObject(const std::string& name, float depth);
Camera& CameraOf(GameObject& gameObject);
CameraListener& ListenerOf(GameObject& gameObject);
