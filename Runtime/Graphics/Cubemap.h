#pragma once
#include "Runtime/Graphics/Texture2D.h"

// A cube texture: a Texture2D whose six images are the faces, which must be square. Uploading one does nothing
// on a device without cube textures (this one has none). Owned by its asset file.
class Cubemap : public Texture2D
{
    OXBEL_DECLARE_CLASS(Cubemap, Texture2D)
    Cubemap(BaseAllocator* allocator, ObjectCreationMode mode) : Texture2D(allocator, mode) {}

    int GetDimension() const override { return 4; }
    void UploadTexture(bool force) override;
    bool InitTexture(int width, int height, int format, int flags = kInitMipMaps, int imageCount = 6) override;
};
