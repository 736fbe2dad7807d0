// The rendering and GUI passes of MonoBehaviour.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoBehaviour"
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Mono/CommonGUIMethods.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The instance ID the managed GUI gets for GUI code that belongs to no component.
const int kNoBehaviourInstanceID = -16789;
// The managed event's type value that marks an event as used by a GUI pass.
const int kEventTypeUsed = 12;

// Both lists are shared by every MonoBehaviour.
ListHead gGUIScripts;
ListHead gRenderObjectScripts;

// A managed Event holding a copy of the native event. Its instance fields mirror the native record in order:
// type, mouse position, delta, three 32-bit fields, modifiers among them, character, key code, command name.
MonoObject* CreateManagedEvent(const InputEvent& event)
{
    // Null is answered when no Mono manager exists or it lacks the common Event class.
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* eventClass = manager ? manager->GetCommonClass(kCommonEvent) : nullptr;
    if (!eventClass)
        return nullptr;
    MonoObject* object = mono_object_new(mono_domain_get(), eventClass);
    if (!object)
        return nullptr;
    float mousePosition[2] = {event.mousePositionX, event.mousePositionY};
    float delta[2] = {event.deltaX, event.deltaY};
    int32_t pressureBits = 0;
    // The float pressure is copied bit for bit into a 32-bit integer so that it fills its slot
    // among the 32-bit fields unchanged.
    memcpy(&pressureBits, &event.pressure, sizeof(pressureBits));
    MonoString* commandName = event.commandName ? MonoStringFromUTF8(event.commandName) : nullptr;
    // Each slot pairs, by position, with one instance field of the managed Event; the two-float
    // entries fill one vector field each.
    const void* values[] = {
        &event.type,       mousePosition,    delta,          &event.button, &event.modifiers, &pressureBits,
        &event.clickCount, &event.character, &event.keyCode, commandName};
    const size_t valueCount = sizeof(values) / sizeof(values[0]);
    void* iterator = nullptr;
    size_t index = 0;
    while (MonoClassField* field = mono_class_get_fields(eventClass, &iterator))
    {
        // Static fields take no value and do not advance the index.
        if (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC)
            continue;
        // Instance fields beyond the ten values keep their defaults.
        if (index >= valueCount)
            break;
        // A reference field takes the object itself, a value field a pointer to the value.
        if (index == valueCount - 1)
            mono_field_set_value(object, field, commandName);
        else
            mono_field_set_value(object, field, const_cast<void*>(values[index]));
        ++index;
    }
    return object;
}

// Reads the first instance field, which CreateManagedEvent fills with the event type; -1 when
// there is no event or no instance field.
int ManagedEventType(MonoObject* eventObject)
{
    if (!eventObject)
        return -1;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(mono_object_get_class(eventObject), &iterator))
    {
        if (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC)
            continue;
        int32_t type = -1;
        mono_field_get_value(eventObject, field, &type);
        return type;
    }
    return -1;
}

MonoMethod* CommonMethod(CommonMethodID id)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->GetCommonMethod(id) : nullptr;
}
} // namespace

ListHead& MonoBehaviour::GetGUIScripts()
{
    return gGUIScripts;
}

ListHead& MonoBehaviour::GetRenderObjectScripts()
{
    return gRenderObjectScripts;
}

void MonoBehaviour::RenderObject()
{
    if (!GetInstance())
        return;
    // CallStart answers false when Start destroyed the behaviour, and OnRenderObject is then
    // skipped.
    if (CallStart())
        CallUpdateMethod(kSlotRenderObject);
}

namespace
{
void RenderImageFilter(Object* component, RenderTexture* source, RenderTexture* destination)
{
    static_cast<MonoBehaviour*>(component)->RenderImage(source, destination);
}

// Filters run in the order of their components on the camera's game object.
int ImageFilterOrder(Object* component)
{
    auto* behaviour = static_cast<MonoBehaviour*>(component);
    GameObject* gameObject = behaviour->GetGameObjectPtr();
    // A behaviour without a game object sorts as -1.
    return gameObject ? gameObject->GetComponentIndex(behaviour) : -1;
}

ImageFilter FilterOf(MonoBehaviour& behaviour)
{
    return ImageFilter{&behaviour, &RenderImageFilter, &ImageFilterOrder};
}
} // namespace

void MonoBehaviour::AddToCameraImageFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    Camera* camera = gameObject ? FindComponentOfClass<Camera>(*gameObject) : nullptr;
    if (!camera)
        return;
    camera->AddImageFilter(FilterOf(*this));
    // The camera's ID is kept so that RemoveFromCameraImageFilters can find it later.
    m_ImageFilterCameraID = camera->GetInstanceID();
}

// The camera is found by its ID: the game object may be gone already when a script leaves its managers.
void MonoBehaviour::RemoveFromCameraImageFilters()
{
    if (Camera* camera = DynamicCastByClassID<Camera>(InstanceIDToObject(m_ImageFilterCameraID)))
        camera->RemoveImageFilter(FilterOf(*this));
    // The ID is cleared even when the camera no longer exists.
    m_ImageFilterCameraID = 0;
}

void MonoBehaviour::RenderImage(RenderTexture* source, RenderTexture* destination)
{
    MonoMethod* method = GetMethod(kSlotRenderImage);
    MonoObject* instance = GetInstance();
    if (!method || !instance)
        return;
    // Both textures reach the script as their managed wrapper objects.
    void* arguments[] = {GetManagedWrapper(source), GetManagedWrapper(destination)};
    MonoException* exception = nullptr;
    mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(&exception));
    if (exception)
        LogMonoException(exception, GetInstanceID());
}

bool MonoBehaviour::DoGUIPass(const InputEvent& event, bool a, bool b, bool c, int d)
{
    MonoMethod* method = GetMethod(kSlotGUI);
    if (!GetInstance() || !method)
        return false;
    // A behaviour destroyed by its own Start gets no GUI pass, and the event is not counted as
    // used.
    if (!CallStart())
        return false;
    return DoGUI(this, method, event, d, nullptr, a, b, c);
}

bool MonoBehaviour::DoGUI(MonoBehaviour* behaviour, MonoMethod* method, const InputEvent& event, int d,
                          MonoObject* argument, bool a, bool b, bool c)
{
    if (!method)
        return false;
    // Without an argument, only a method with no parameters can be called.
    if (!argument && mono_signature_get_param_count(mono_method_signature(method)) != 0)
    {
        ReportLogMessage("Trying to call input method with no parameters but method requires parameters", 0,
                         OXBEL_LOG_FILE, __LINE__, kLogModeError, behaviour ? behaviour->GetInstanceID() : 0);
        return false;
    }
    MonoObject* instance = nullptr;
    MonoObject* idList = nullptr;
    // GUI code without a behaviour has no instance and uses the global control-ID list.
    int instanceID = kNoBehaviourInstanceID;
    if (behaviour)
    {
        instance = behaviour->GetInstance();
        if (!instance)
            return false;
        idList = behaviour->GetGUIIDListObject();
        instanceID = behaviour->GetInstanceID();
    }
    else
        idList = GetGlobalGUIIDListObject();

    // The event is copied into a new managed Event, and the managed GUI may change its type during
    // the pass; the answer reads it back afterwards.
    MonoObject* eventObject = CreateManagedEvent(event);
    // The managed GUI begins and ends every pass; without it the method still runs.
    if (MonoMethod* begin = CommonMethod(kCommonBeginGUI))
    {
        // BeginGUI receives the event, d, the instance ID, a and the control-ID list.
        void* arguments[] = {eventObject, &d, &instanceID, &a, idList};
        CallStaticMonoMethod(begin, arguments);
    }
    void* methodArguments[] = {argument};
    MonoException* exception = nullptr;
    mono_runtime_invoke(method, instance, argument ? methodArguments : nullptr,
                        reinterpret_cast<MonoObject**>(&exception));
    if (exception)
    {
        void* arguments[] = {exception};
        // GUIUtility.EndGUIFromException may claim the exception, answering boxed true; a claimed
        // exception is not logged and EndGUI is not called.
        MonoObject* handled = FindMethodInEngineNamespaces("GUIUtility", "EndGUIFromException")
                                  ? CallStaticEngineMethod("GUIUtility", "EndGUIFromException", arguments)
                                  : nullptr;
        if (!IsBoxedTrue(handled))
        {
            // An unclaimed exception is logged against the behaviour and the pass answers false.
            LogMonoException(exception, behaviour ? behaviour->GetInstanceID() : 0);
            return false;
        }
    }
    else if (MonoMethod* end = CommonMethod(kCommonEndGUI))
    {
        // EndGUI receives b, c and the control-ID list.
        void* arguments[] = {&b, &c, idList};
        CallStaticMonoMethod(end, arguments);
    }
    // True only when the managed event's type is kEventTypeUsed after the pass.
    return ManagedEventType(eventObject) == kEventTypeUsed;
}

bool DoGUIWindowsPass(const InputEvent& event)
{
    MonoMethod* method = FindMethodInEngineNamespaces("GUI", "DoWindowsPass");
    MonoObject* idList = method ? GetGlobalGUIIDListObject() : nullptr;
    MonoObject* eventObject = idList ? CreateManagedEvent(event) : nullptr;
    // False when GUI.DoWindowsPass, the global control-ID list or the managed event is missing.
    if (!eventObject)
        return false;
    void* arguments[] = {eventObject, idList};
    CallStaticMonoMethod(method, arguments);
    return ManagedEventType(eventObject) == kEventTypeUsed;
}

void CallCommonGUIMethod(int commonMethodID, int* argument)
{
    if (MonoMethod* method = CommonMethod(static_cast<CommonMethodID>(commonMethodID)))
    {
        void* arguments[] = {argument};
        // A null argument calls the method with no arguments.
        CallStaticMonoMethod(method, argument ? arguments : nullptr);
    }
}
