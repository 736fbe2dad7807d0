#pragma once
#include <string>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// Base of assets that carry a name (textures, meshes, clips, scripts, text); resources and bundles find
// assets by it. Owned by the asset's file or by whoever created it.
class NamedObject : public EditorExtension
{
    OXBEL_DECLARE_CLASS(NamedObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE(NamedObject)
    NamedObject(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Assigns only when the name differs (byte-wise, as C strings), so an equal name keeps its storage.
    void SetName(const char* name) override;

protected:
    std::string m_Name;
};
