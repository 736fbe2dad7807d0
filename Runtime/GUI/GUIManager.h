#pragma once
#include <deque>
#include <vector>

#include "PlatformDependent/Player/InputTargets.h"
#include "Runtime/GUI/GUIManagerHooks.h"
#include "Runtime/Input/InputEvent.h"

class MonoBehaviour;

// Runs the scripts' OnGUI handlers: queues the GUI input events between frames, dispatches each to the scripts
// before their Update (a layout pass first, then the event front to back by GUI depth, with one slot for the
// in-game windows), and a repaint after the cameras (back to front), after drawing the screen-space elements.
// Keeps the GUI state the managed GUI reads and writes through internal calls. Scripts are kept by instance ID
// between calls, so an OnGUI that destroys another script never leaves a dangling pointer. One per process;
// main thread only.
class GUIManager : public GUIManagerHooks, public GUIEventTarget
{
public:
    void ProcessInputEvents() override;
    void Repaint() override;
    void GarbageCollectTextMeshes() override;
    // Mouse moves only update the last event; ignored events are dropped; the others are queued.
    void QueueEvent(const InputEvent& event) override;

    int GetQueuedEventCount() const { return static_cast<int>(m_EventQueue.size()); }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }

    int m_Depth = 1;
    bool m_MouseUsed = false;
    bool m_DidGUIWindowsEatLastEvent = false;
    bool m_InRepaintPass = false;
    bool m_HasKeyboardControl = false;
    int m_KeyboardDirection = 0;
    float m_LastInputTime = 0;
    int m_KeyboardScriptInstanceID = 0;
    int m_CurrentScriptInstanceID = 0;

private:
    struct ScriptEntry
    {
        int depth;
        int instanceID;
        bool hasKeyboardControl;
    };
    enum Direction
    {
        kFrontToBack,
        kBackToFront
    };

    // Whether the event was used.
    bool DoGUIEvent(InputEvent& event, Direction direction);
    bool DoWindows(InputEvent& event);
    bool CallScript(const ScriptEntry& entry, InputEvent& event, bool doWindows);
    void RunLayoutPass(InputEvent& event);
    bool DispatchFrontToBack(InputEvent& event);
    void DispatchBackToFront(InputEvent& event);

    std::deque<InputEvent> m_EventQueue;
    InputEvent m_LastEvent;
    std::vector<ScriptEntry> m_SortedScripts;
};

GUIManager& GetGUIManager();
// Makes the player loop and the input code call the GUI manager; Uninstall undoes it and frees the text meshes.
void InstallGUIManager();
void UninstallGUIManager();
