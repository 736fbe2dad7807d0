#pragma once
#include <cstdint>

#include "Runtime/Math/ColorRGBA32.h"

struct Rectf;
class Material;
class Texture;

// Draws a texture into a rectangle in GUI pixels (origin top left, y down), from the source rectangle s of the
// texture (texture coordinates), nine-sliced when any border (texture pixels) is non-zero: 2 triangles plain, 18
// sliced. The colour multiplies the texture; a null material draws with the shared GUI texture material. The
// current matrices must map GUI pixels. Returns the number of triangles drawn: 0 for a null texture (reported)
// or when the dynamic vertex buffer gives no room. Main thread only.
int DrawGUITexture(const Rectf& screen, Texture* texture, const Rectf& source, int left, int right, int top, int bottom,
                   const ColorRGBA32& color, Material* material);
// The same over the whole texture.
int DrawGUITexture(const Rectf& screen, Texture* texture, int left, int right, int top, int bottom,
                   const ColorRGBA32& color, Material* material);
// One vertex as the dynamic vertex buffer holds it: position, colour, first texture coordinates.
struct GUITextureVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
// Writes the vertices and 16-bit indices DrawGUITexture draws for a texture of textureWidth x textureHeight
// pixels: 4 vertices and 6 indices plain, 16 vertices (4 rows of 4 from the bottom edge up) and 54 indices
// sliced; out arrays hold at least 16 and 54. Returns the triangle count.
int MakeGUITextureGeometry(const Rectf& screen, int textureWidth, int textureHeight, const Rectf& source, int left,
                           int right, int top, int bottom, const ColorRGBA32& color, GUITextureVertex* outVertices,
                           uint16_t* outIndices);
// Gives the material's "_MainTex" the texture, scaled to the part of a padded non-power-of-two texture that
// holds its pixels.
void ApplyGUITexture(Material& material, Texture& texture);
// The shared GUI texture material (built-in "Internal-GUITexture.shader"); null without that shader.
Material* GetGUITextureMaterial();
void ForgetGUITextureMaterial();
