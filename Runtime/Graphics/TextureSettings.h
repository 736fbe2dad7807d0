#pragma once

// How a texture is sampled: filter, anisotropy, mip bias and wrap mode. Stored in texture assets under the type
// name "GLTextureSettings"; the anisotropy limits are process-wide (the quality settings set them).
struct TextureSettings
{
    int m_FilterMode = 1; // 0 point, 1 bilinear, 2 trilinear
    int m_Aniso = 1;      // requested anisotropy level; 0 is off
    float m_MipBias = 0.0F;
    int m_WrapMode = 0; // 0 repeat, 1 clamp

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void Reset() { *this = TextureSettings(); }
    // Clamps the filter to 0..2 and the wrap mode to 0..1.
    void CheckConsistency();
    // The anisotropy the device gets: 1 when off or with point filtering, else the request within the limits.
    int GetAnisoLevel() const;
    // Sends the settings for a texture the device knows; nothing for others.
    void Apply(int textureID, int dimension, bool hasMipMaps) const;

    // Out-of-range limits are reported but stored as given.
    static void SetAnisoLimits(int minimum, int maximum);
    static int GetAnisoMinimum();
    static int GetAnisoMaximum();
};
