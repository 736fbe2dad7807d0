/*
 * Draws the visible renderers with a replacement shader. Each material slot is matched to a
 * replacement subshader by the value of the given tag in the material's shader, or to subshader 0
 * when no tag is given; unmatched slots are dropped. Items are sorted by subshader, then near to
 * far, and each is drawn with every pass of its subshader and the renderer's own properties.
 */
#include "Runtime/Camera/RenderLoops/ReplacementRenderLoop.h"

#include <algorithm>
#include <vector>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
struct Item
{
    float viewZ; // larger is nearer (camera space looks down -z)
    int subShader;
    Material* material;
    VisibleRecord* record;
    int materialSlot;
};

// The replacement subshader for a material: the first whose tag value equals the material shader's; -1 for none.
int FindReplacementSubShader(Material& material, Shader& replacement, int tagID, bool noTag)
{
    // With an empty tag, every material uses the first subshader.
    if (noTag)
        return 0;
    Shader* shader = material.GetShader();
    ShaderKit::IntShader* runtime = shader ? shader->GetRuntimeShader() : nullptr;
    // A material whose shader is missing, or lacks the tag, gives −1 and is skipped.
    const int value = runtime ? runtime->GetTag(tagID, false) : -1;
    return value == -1 ? -1 : replacement.FindSubShaderWithTag(tagID, value);
}

void ResetObjectScale()
{
    int index = -1;
    // The scale vector is written only when the builtin parameter exists.
    if (BuiltinShaderParams::FindVector("oxbel_Scale", &index))
        GetBuiltinShaderParams().vectors[index] = Vector4f(0, 0, 0, 1);
}
} // namespace

void ReplacementRenderLoop::Render(Camera& camera, const VisibleRecordList& visible, Shader& replacementShader,
                                   const std::string& tag)
{
    ShaderKit::IntShader* replacement = replacementShader.GetRuntimeShader();
    if (!replacement)
        return;
    const bool noTag = tag.empty();
    const int tagID = ShaderTag::GetID(tag);
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    std::vector<Item> items;
    items.reserve(visible.size() / 4);
    for (VisibleRecord* record : visible)
    {
        if (!record->node)
            continue;
        BaseRenderer& renderer = *record->node->renderer;
        // One depth, the view z of the bounds centre, is shared by all of a renderer's slots.
        const float viewZ = view.MultiplyPoint3(record->node->worldAABB.GetCenter()).z;
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Material* material = renderer.GetMaterial(slot).Get();
            if (!material)
                material = Material::GetDefaultMaterial();
            const int subShader = FindReplacementSubShader(*material, replacementShader, tagID, noTag);
            // The index is checked against the replacement's subshader count before the item is
            // kept.
            if (subShader >= 0 && subShader < replacement->GetSubShaderCount())
                items.push_back(Item{viewZ, subShader, material, record, slot});
        }
    }
    // The sort is stable, so equal keys keep the visible list's order. A larger viewZ is nearer,
    // so items draw near to far within each subshader.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b)
                     { return a.subShader != b.subShader ? a.subShader < b.subShader : a.viewZ > b.viewZ; });
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    for (const Item& item : items)
    {
        BaseRenderer& renderer = *item.record->node->renderer;
        // The scale is reset for every item, before that item's custom properties are applied.
        ResetObjectScale();
        renderer.ApplyCustomProperties(item.materialSlot);
        const int passCount = replacement->GetSubShader(item.subShader).GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            // A pass that returns no channel map is skipped, and the item's other passes still
            // draw.
            const VertexChannelMap* channels =
                item.material->SetPassWithShader(pass, &replacementShader, item.subShader);
            if (!channels)
                continue;
            // The object matrix is set after SetPassWithShader, for each pass.
            SetupObjectMatrix(item.record->worldMatrix, item.record->transformType);
            renderer.Render(renderer.GetSubsetIndex(item.materialSlot), *channels);
        }
    }
}
