/*
 * Camera test helpers. A CameraListener component's handlers append "<object name> <message name>"
 * to one shared Heard list. A once-per-process engine setup registers that class and three camera
 * messages between the registry's initialisation steps. Small helpers build a camera object and
 * find its parts.
 */
#include "Tests/Runtime/Camera/CameraTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/ComponentUtility.h"

namespace
{
// One instance per message, so the name comes from the template argument and the int ID is
// ignored; only the OnPreCull instance runs onPreCull.
template <const MessageIdentifier& kMessage> void Note(Object* receiver, int, MessageData&)
{
    CameraListener* listener = static_cast<CameraListener*>(receiver);
    CameraListener::Heard().push_back(std::string(listener->GetName()) + " " + kMessage.messageName);
    if (&kMessage == &kOnPreCull && listener->onPreCull)
        listener->onPreCull();
}
} // namespace

void CameraListener::RegisterClass()
{
    RegisterClassWithBase(kClassID, ClassID(Component), &Component::RegisterClassAndBase, "CameraListener",
                          sizeof(CameraListener), &ProduceObjectOfType<CameraListener>, false);
}

std::vector<std::string>& CameraListener::Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

void SetUpCameraTestEngine()
{
    // The class registry and message tables are process-wide, so every later call returns at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    RegisterClassCallbacks(CameraListener::kClassID, &CameraListener::RegisterClass, nullptr, nullptr);
    InitializeClassRegistry();
    GameObject::InitializeMessageIdentifiers();
    // Registered after the identifiers are initialised and before InitializeMessageHandlers runs.
    RegisterMessageCallback(CameraListener::kClassID, kOnPreCull, &Note<kOnPreCull>, 0);
    RegisterMessageCallback(CameraListener::kClassID, kOnPreRender, &Note<kOnPreRender>, 0);
    RegisterMessageCallback(CameraListener::kClassID, kOnPostRender, &Note<kOnPostRender>, 0);
    GameObject::InitializeMessageHandlers();
}

GameObject& MakeCameraObject(const std::string& name, float depth)
{
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    // The depth is set before the camera joins the render manager, which sorts by it then.
    Camera* camera = static_cast<Camera*>(AddComponentUnchecked(gameObject, ClassID(Camera), nullptr));
    camera->SetEnabled(false);
    camera->SetDepth(depth);
    camera->SetEnabled(true);
    AddComponentUnchecked(gameObject, CameraListener::kClassID, nullptr);
    return gameObject;
}

Camera& CameraOf(GameObject& gameObject)
{
    // Dereferenced without a check: the object must have a Camera.
    return *FindComponentOfClass<Camera>(gameObject);
}

CameraListener& ListenerOf(GameObject& gameObject)
{
    return *FindComponentOfClass<CameraListener>(gameObject);
}
