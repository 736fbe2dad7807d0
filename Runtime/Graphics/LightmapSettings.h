#pragma once
#include <vector>

#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Matrix4x4f;
class Texture2D;
struct Vector4f;

// One lightmap of a level: the baked light and its optional indirect part.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A level's lightmaps. Renderers name theirs by index (0..253) and place themselves in it with a tiling and
// offset; SetupObjectLightmaps binds an object's lightmap before it is drawn. A level settings manager (slot 20);
// main thread only.
class LightmapSettings : public LevelGameManager
{
    OXBEL_DECLARE_CLASS(LightmapSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE(LightmapSettings)
    LightmapSettings(BaseAllocator* allocator, ObjectCreationMode mode) : LevelGameManager(allocator, mode) {}

    // The list holds at most this many usable lightmaps; indices 254 and 255 mean "not lightmapped".
    static const int kMaxLightmaps = 254;

    // Resolves the lightmaps to device texture IDs.
    void DidLoad(int mode) override;
    // A stored list longer than the limit is cut to it (with a report).
    void CheckConsistency() override;

    struct TextureIDs
    {
        int lightmap = 0; // 0 when the texture is missing
        int indirect = 0;
    };
    // (0, 0) for an index beyond the list.
    TextureIDs GetLightmapTextures(int index) const;
    // Appends the lightmaps of an additively loaded level; past the limit the rest is reported and left empty.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);

private:
    void RebuildTextureIDs();

    std::vector<TextureIDs> m_TextureIDs;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = 1;
    bool m_UseDualLightmapsInForward = false;
};

// Binds the object's lightmap (textures "oxbel_Lightmap" and "oxbel_LightmapInd", scale-offset "oxbel_LightmapST",
// with setMatrix the texture matrix "oxbel_LightmapMatrix") and switches "LIGHTMAP_ON" on; without a lightmap
// switches "LIGHTMAP_OFF" on and returns false. settings may be null.
bool SetupObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                          bool setMatrix);
// The device world matrix and normal mode for an object: transform flags 0x2 rescale and 0x4 normalize normals,
// 0x8 inverts the winding.
void SetupObjectMatrix(const Matrix4x4f& matrix, int transformFlags);
// The soft-vegetation flag of the current quality level: bit 0 of the options passes may require.
unsigned char GetCurrentQualityPassMask();
