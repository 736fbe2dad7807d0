#pragma once

// What the player loop asks of the immediate-mode GUI and its text-mesh cache. The GUI manager implements it and
// installs itself with SetGUIManagerHooks; with nothing installed the player skips the calls. Main thread only.
class GUIManagerHooks
{
public:
    virtual ~GUIManagerHooks() = default;
    // Delivers the queued input events to OnGUI, one after the other, until the queue is empty.
    virtual void ProcessInputEvents() = 0;
    // Clears the input manager's text-field-input byte, then dispatches a repaint event to OnGUI.
    virtual void Repaint() = 0;
    // Frees the cached text meshes whose last use is 6 or more render frames old.
    virtual void GarbageCollectTextMeshes() = 0;
};

inline GUIManagerHooks*& GUIManagerHooksSlot()
{
    static GUIManagerHooks* hooks = nullptr;
    return hooks;
}
inline GUIManagerHooks* GetGUIManagerHooks()
{
    return GUIManagerHooksSlot();
}
inline void SetGUIManagerHooks(GUIManagerHooks* hooks)
{
    GUIManagerHooksSlot() = hooks;
}
