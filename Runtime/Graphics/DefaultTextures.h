#pragma once

class Texture2D;

// The tiny textures the engine makes for itself once graphics start: white, black, red, grey, a grey ramp and a
// neutral bump texture bound as the defaults of the built-in texture properties ("white", "black", "lightmap",
// "grey" ...), the halo falloff, and the neutral textures a pass samples when a property has no texture of the
// dimension it needs. They live for the rest of the process. Main thread only.

// Creates and binds them; later calls do nothing while they exist. Needs the graphics device.
void InitializeDefaultTextures();
// The white texture (the GUI draws untextured boxes with it); null before InitializeDefaultTextures.
Texture2D* GetBuiltinDefaultTexture();
// The 64 x 64 alpha texture halos fade with; null before InitializeDefaultTextures.
Texture2D* GetHaloFalloffTexture();
// The device texture ID of the black texture (a lightmap without its indirect part samples it); 0 before.
int GetBlackTextureID();
// The value of pixel (x, y) of a width x height halo falloff: 255 at the centre, 0 outside the inscribed circle.
unsigned char HaloFalloffValue(int x, int y, int width, int height);
