/*
 * Routes queued input events and a per-frame repaint to the OnGUI handlers of the registered GUI
 * scripts. Each dispatch through DoGUIEvent first runs a layout pass over every live script.
 * During that pass each script reports its depth and keyboard state through the public fields, and
 * the manager rebuilds m_SortedScripts sorted by depth. Input events then go from the lowest depth
 * up and stop at the first script that uses them. The repaint goes from the highest depth down.
 * The in-game windows get one slot in each order. Keyboard focus, mouse-used and tab-search state
 * live in the manager between events.
 */
#include "Runtime/GUI/GUIManager.h"

#include <algorithm>

#include "PlatformDependent/Player/TouchInput.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/CommonGUIMethods.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCommonClasses.h"
#include "Runtime/Utilities/ListNode.h"

namespace
{
const int kEventLayout = 8;
const int kCharacterTab = 9;
const int kCharacterBackTab = 25;

void CallGUIMethod(CommonMethodID id, int* argument)
{
    CallCommonGUIMethod(id, argument);
}

// The IDs are copied out of the intrusive list before any OnGUI runs, so scripts added or
// destroyed during the pass cannot break the walk.
std::vector<int> CollectGUIScriptIDs()
{
    std::vector<int> ids;
    ListHead& scripts = MonoBehaviour::GetGUIScripts();
    for (ListNode* node = scripts.GetNext(); node != &scripts; node = node->GetNext())
        ids.push_back(static_cast<MonoBehaviour*>(node->GetData())->GetInstanceID());
    return ids;
}

MonoBehaviour* ScriptOf(int instanceID)
{
    return DynamicCastByClassID<MonoBehaviour>(InstanceIDToObject(instanceID));
}

GUIManager gGUIManager;
} // namespace

GUIManager& GetGUIManager()
{
    return gGUIManager;
}

void GUIManager::QueueEvent(const InputEvent& event)
{
    // Mouse moves are never queued; they only refresh m_LastEvent, which Repaint copies, so the
    // repaint sees the latest pointer position.
    if (event.type == InputEvent::kMouseMove)
    {
        m_LastEvent = event;
        return;
    }
    if (event.type == InputEvent::kIgnore)
        return;
    // The input time is stamped only for presses and key downs, and only when a time manager
    // exists.
    if (event.type == InputEvent::kMouseDown || event.type == InputEvent::kMouseUp ||
        event.type == InputEvent::kKeyDown)
        if (TimeManager* time = GetTimeManagerPtr())
            m_LastInputTime = static_cast<float>(time->GetRealtimeSinceStartup());
    m_LastEvent = event;
    m_EventQueue.push_back(event);
}

void GUIManager::ProcessInputEvents()
{
    while (!m_EventQueue.empty())
    {
        // The event is copied and popped before dispatch. The loop re-checks the queue, so events
        // queued while an event is being handled are delivered in this same call.
        InputEvent event = m_EventQueue.front();
        m_EventQueue.pop_front();
        DoGUIEvent(event, kFrontToBack);
    }
}

void GUIManager::Repaint()
{
    GUIElement::RenderGUIElements();
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    // The repaint keeps every field of the last event except its type, including the mouse
    // position.
    InputEvent repaint = m_LastEvent;
    repaint.type = InputEvent::kRepaint;
    DoGUIEvent(repaint, kBackToFront);
}

void GUIManager::GarbageCollectTextMeshes()
{
    TextMeshGenerator2::GarbageCollect();
}

// The slot of the in-game windows in every pass: the window under the pointer (or the focused one) gets an
// input event before the scripts of positive depth.
bool GUIManager::DoWindows(InputEvent& event)
{
    m_DidGUIWindowsEatLastEvent = false;
    return DoGUIWindowsPass(event);
}

bool GUIManager::CallScript(const ScriptEntry& entry, InputEvent& event, bool doWindows)
{
    // A script destroyed since the layout pass counts as not using the event, so dispatch moves on
    // to the next one.
    MonoBehaviour* script = ScriptOf(entry.instanceID);
    if (!script)
        return false;
    m_CurrentScriptInstanceID = entry.instanceID;
    return script->DoGUIPass(event, true, true, doWindows, 0);
}

void GUIManager::RunLayoutPass(InputEvent& event)
{
    const std::vector<int> ids = CollectGUIScriptIDs();
    // The caller's event type is saved and the layout type (8) is used for the whole pass, then
    // restored at the end so the real dispatch sees the original event.
    const int type = event.type;
    event.type = kEventLayout;
    DoWindows(event);
    m_SortedScripts.clear();
    size_t calls = 0;
    for (int id : ids)
    {
        MonoBehaviour* script = ScriptOf(id);
        if (!script)
            continue;
        ++calls;
        // Depth and keyboard flag are reset before each script's call and read back after it, so a
        // script that sets neither is recorded at depth 1 without keyboard control.
        m_Depth = 1;
        m_HasKeyboardControl = false;
        script->DoGUIPass(event, true, true, calls == ids.size(), 0);
        m_SortedScripts.push_back({m_Depth, id, m_HasKeyboardControl});
    }
    // The sort is stable and ascending, so scripts of equal depth keep their list order.
    std::stable_sort(m_SortedScripts.begin(), m_SortedScripts.end(),
                     [](const ScriptEntry& a, const ScriptEntry& b) { return a.depth < b.depth; });
    // Focus stays with the keyboard script only if it still exists and took part in this layout.
    // Otherwise focus goes to the lowest-depth script, or 0 when no script ran.
    const bool focusStays =
        ScriptOf(m_KeyboardScriptInstanceID) &&
        std::any_of(m_SortedScripts.begin(), m_SortedScripts.end(),
                    [&](const ScriptEntry& entry) { return entry.instanceID == m_KeyboardScriptInstanceID; });
    if (!focusStays)
        m_KeyboardScriptInstanceID = m_SortedScripts.empty() ? 0 : m_SortedScripts.front().instanceID;
    event.type = type;
}

bool GUIManager::DispatchFrontToBack(InputEvent& event)
{
    bool used = false;
    bool windowsDone = false;
    for (size_t k = 0; k < m_SortedScripts.size() && !used; ++k)
    {
        const ScriptEntry entry = m_SortedScripts[k];
        bool doWindows = false;
        // The windows slot comes before the first script of positive depth, or before the last
        // script if none has one. For depths [-1, 0, 2], windows run before the depth-2 script.
        // For [-1, 0], they run before the depth-0 script.
        if (!windowsDone && (k + 1 == m_SortedScripts.size() || entry.depth > 0))
        {
            windowsDone = true;
            if (DoWindows(event))
            {
                used = true;
                break;
            }
            doWindows = true;
        }
        used = CallScript(entry, event, doWindows);
    }
    // A mouse down that nobody used clears keyboard control. m_MouseUsed is only set here; it is
    // cleared at the start of the repaint or when no GUI scripts exist.
    if (event.type == InputEvent::kMouseDown)
    {
        if (!used)
        {
            int none = 0;
            CallGUIMethod(kCommonInternalSetKeyboardControl, &none);
        }
        if (used)
            m_MouseUsed = true;
    }
    else if (event.type == InputEvent::kMouseUp && used)
        m_MouseUsed = true;
    return used;
}

void GUIManager::DispatchBackToFront(InputEvent& event)
{
    // The windows are given the event before the loop. The doWindows flag goes to the first
    // script, walking downward, whose next lower neighbour has depth 0 or less. For depths [-1, 0,
    // 2], that is the depth-2 script.
    m_InRepaintPass = true;
    m_MouseUsed = false;
    DoWindows(event);
    bool windowsGiven = false;
    for (size_t k = m_SortedScripts.size(); k-- > 0;)
    {
        const ScriptEntry entry = m_SortedScripts[k];
        bool doWindows = false;
        if (!windowsGiven && (k == 0 || m_SortedScripts[k - 1].depth <= 0))
        {
            windowsGiven = true;
            doWindows = true;
        }
        CallScript(entry, event, doWindows);
    }
    m_InRepaintPass = false;
}

bool GUIManager::DoGUIEvent(InputEvent& event, Direction direction)
{
    if (MonoBehaviour::GetGUIScripts().IsEmptyList())
    {
        m_MouseUsed = false;
        return false;
    }
    int tabDirection = 0;
    // Tab or back-tab key downs start a tab-control search, with shift giving direction -1. The
    // search is ended with that direction only if no script used the key.
    if (event.type == InputEvent::kKeyDown &&
        (event.character == kCharacterTab || event.character == kCharacterBackTab))
    {
        tabDirection = (event.modifiers & InputEvent::kShift) ? -1 : 1;
        CallGUIMethod(kCommonBeginTabControlSearch, nullptr);
    }
    RunLayoutPass(event);
    bool used = false;
    if (direction == kFrontToBack)
        used = DispatchFrontToBack(event);
    else
        DispatchBackToFront(event);
    if (tabDirection != 0 && !used)
        CallGUIMethod(kCommonEndTabControlSearch, &tabDirection);
    return used;
}

void InstallGUIManager()
{
    SetGUIManagerHooks(&gGUIManager);
    SetGUIEventTarget(&gGUIManager);
}

void UninstallGUIManager()
{
    // The hooks are cleared only if they still point at this manager. The event target is cleared
    // unconditionally, and the cached text meshes are flushed.
    if (GetGUIManagerHooks() == &gGUIManager)
        SetGUIManagerHooks(nullptr);
    SetGUIEventTarget(nullptr);
    TextMeshGenerator2::Flush();
}
