#pragma once
#include <string>

class Component;
class Object;

// What primitive creation asks of the built-in resources and of the mesh and renderer components. The
// resources and rendering subsystems implement it and install it with SetPrimitiveCreationHooks; without it a
// primitive gets no mesh and no material. Main thread only.
class PrimitiveCreationHooks
{
public:
    virtual ~PrimitiveCreationHooks() = default;
    // The built-in resource of that name and class; null when it is missing.
    virtual Object* GetBuiltinResource(const std::string& name, int classID) = 0;
    // Stores the mesh reference (an instance ID, 0 for none) in the mesh filter and hands it to the sibling renderer.
    virtual void SetMesh(Component& meshFilter, int meshInstanceID) = 0;
    // Stores the material reference (0 for none) at index of the renderer's material list, without growing it.
    virtual void SetMaterial(Component& renderer, int materialInstanceID, int index) = 0;
};

inline PrimitiveCreationHooks*& PrimitiveCreationHooksSlot()
{
    static PrimitiveCreationHooks* hooks = nullptr;
    return hooks;
}
inline PrimitiveCreationHooks* GetPrimitiveCreationHooks()
{
    return PrimitiveCreationHooksSlot();
}
inline void SetPrimitiveCreationHooks(PrimitiveCreationHooks* hooks)
{
    PrimitiveCreationHooksSlot() = hooks;
}
