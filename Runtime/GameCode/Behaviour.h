#pragma once
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// A component that can be switched on and off and takes part in the frame only while it is enabled and its game
// object is active. Each concrete class decides which update lists it joins (AddToManager) and leaves them again
// (RemoveFromManager); membership changes only through UpdateEnabledState. Main thread only.
class Behaviour : public Component
{
    OXBEL_DECLARE_CLASS(Behaviour, Component)
    DECLARE_OBJECT_SERIALIZE(Behaviour)
    Behaviour(BaseAllocator* allocator, ObjectCreationMode mode);

    // Joins the update lists when enabled on an active game object (after loading, creation, attachment and
    // activation alike).
    void DidLoad(int mode) override;
    // Leaves the update lists, whatever the mode.
    void Deactivate(int mode) override;

    // Operations added after Component's, in this order. The three updates do nothing by default.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Nothing when the value is unchanged; otherwise stores it and joins or leaves the update lists.
    virtual void SetEnabled(bool enabled);
    // Called after m_AddedToManager changed: a concrete behaviour puts its list nodes in or takes them out.
    // Empty by default, for behaviours that join no update list.
    virtual void AddToManager() {}
    virtual void RemoveFromManager() {}

    bool GetEnabled() const { return m_Enabled; }
    bool IsAddedToManager() const { return m_AddedToManager; }
    // The single place where membership changes: wanted = active and enabled.
    void UpdateEnabledState(bool active);

    // Class init and cleanup: the four global update lists.
    static void InitializeClass();
    static void CleanupClass();

private:
    bool m_Enabled = true;
    bool m_AddedToManager = false;
};
