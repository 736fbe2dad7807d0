#pragma once
#include "Runtime/Graphics/Texture.h"

// A texture that cameras render into; owned by its asset file or by the temporary pool. Its surfaces come with
// render textures; until then it is an empty 2D texture that holds no pixels.
class RenderTexture : public Texture
{
    OXBEL_DECLARE_CLASS(RenderTexture, Texture)
    RenderTexture(BaseAllocator* allocator, ObjectCreationMode mode) : Texture(allocator, mode) {}

    int GetDimension() const override { return 2; }
    bool ExtractImage(const ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    void ReloadToGfxDevice() override {}
};
