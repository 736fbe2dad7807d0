#pragma once
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

class BuiltinShaderParams;

// The process-wide state of the shader system: the built-in parameter block, the global property sheet every
// material falls back to, the default texture environment per dimension, the global maximum shader LOD, the
// global fog mode the render settings write, and the device textures that stand in for a texture property that has
// none. Main thread only.

// Sets the global state up once (the global maximum LOD, an empty global sheet, the default environments); later
// calls do nothing until CleanupShaderKit.
void InitShaderKit();
// Deletes the global sheet and forgets property names, tags and keywords (engine shutdown).
void CleanupShaderKit();
BuiltinShaderParams& GetBuiltinShaderParams();

namespace ShaderKit
{
class PropertySheet;
class TexEnv;

PropertySheet& GetGlobalProperties();
// dimension 0..5 (TexEnv::Dimension); others give the "any" one.
TexEnv& GetDefaultTexEnv(int dimension);
int GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int lod);
// The render settings' fog mode when fog is on, else 0; passes whose fog mode is -1 use it.
int GetGlobalFogMode();
void SetGlobalFogMode(int mode);
// Device texture IDs of the default textures, one per dimension 1..5 (0 when none is set).
int GetBuiltinDefaultTexture(int dimension);
void SetBuiltinDefaultTexture(int dimension, int textureID);

// Property reads: built-in values first for built-in names, then the sheet (may be null), then the global sheet,
// then a default (0, the zero vector, the identity matrix).
float GetFloatProperty(const PropertySheet* sheet, int nameID);
Vector4f GetVectorProperty(const PropertySheet* sheet, int nameID);
Matrix4x4f GetMatrixProperty(const PropertySheet* sheet, int nameID);
// A texture property's own environment: the built-in one for a built-in name, else the sheet's (may be null),
// else the global sheet's; null when there is none.
const TexEnv* FindTexEnv(const PropertySheet* sheet, int nameID);
// The dimension and generation mode of a texture property's environment; -1 and -1 when there is none.
void GetTexEnvDesc(const PropertySheet* sheet, int nameID, int& dimension, int& texGen);
// The environment a texture property binds for a wanted dimension (5: any): one that holds a texture of that
// dimension from the built-in textures, the sheet (or what its default name resolves to) or the global sheet;
// otherwise the default environment of the dimension.
TexEnv& GetTexEnvProperty(const PropertySheet* sheet, int nameID, int wantedDimension);
} // namespace ShaderKit
