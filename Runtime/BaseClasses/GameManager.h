#pragma once
#include "Runtime/BaseClasses/ObjectDefines.h"

class Ray;

// Base of the settings managers: at most one instance per class, reached through its slot in the manager
// table. Declares the ten per-frame hooks the player loop calls on particular managers.
class GameManager : public Object
{
    OXBEL_DECLARE_CLASS(GameManager, Object)
    GameManager(BaseAllocator* allocator, ObjectCreationMode mode) : Object(allocator, mode) {}
    // Empties every manager-table slot that still holds this manager.
    ~GameManager() override;

    virtual void AfterUpdate() {}
    virtual void BeforeFixedSteps() {}
    virtual void BeforeRenderers() {}
    virtual void FixedStep() {}
    virtual void AfterFixedSteps() {}
    virtual void AfterSceneUnload() {}
    // Ray query against the physics scene; false unless a manager answers it.
    virtual bool RaycastTest(const Ray& ray, float distance, int layerMask);
    virtual void ZeroTimeScaleUpdate() {}
    virtual void ApplicationQuit() {}
    virtual void NetworkUpdate() {}

    template <class TransferFunction> void Transfer(TransferFunction&) {}
};
