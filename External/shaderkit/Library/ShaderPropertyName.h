#pragma once
#include <string>
#include <string_view>

// Shader property names turned into 32-bit IDs, so per-draw work compares integers. Built-in names carry their
// table index (BuiltinShaderParams.h) below tag bits: 01 vectors, 10 matrices, 11 textures. Every other name
// counts up from 0 in the order of first registration, so IDs differ between runs and are never stored in files.
// -1 means none. Process-wide; main thread only.
namespace ShaderPropertyName
{
enum : unsigned
{
    kBuiltinVectorBit = 0x40000000u,
    kBuiltinMatrixBit = 0x80000000u,
    kBuiltinTextureBits = 0xC0000000u,
    kBuiltinMask = 0xC0000000u,
    kIndexMask = 0x3FFFFFFFu
};

// The ID of the name, registering it when new.
int Init(std::string_view name);
// The name of an ID; "<noninit>" for -1 and for IDs that were never handed out.
std::string GetName(int id);
// Any ID at or above 0x40000000 (compared unsigned) names a built-in parameter.
inline bool IsBuiltin(int id)
{
    return id != -1 && (static_cast<unsigned>(id) & kBuiltinMask) != 0;
}
inline bool IsBuiltinVector(int id)
{
    return (static_cast<unsigned>(id) & kBuiltinMask) == kBuiltinVectorBit;
}
inline bool IsBuiltinMatrix(int id)
{
    return (static_cast<unsigned>(id) & kBuiltinMask) == kBuiltinMatrixBit;
}
inline bool IsBuiltinTexture(int id)
{
    return id != -1 && (static_cast<unsigned>(id) & kBuiltinMask) == kBuiltinTextureBits;
}
inline int BuiltinIndex(int id)
{
    return static_cast<int>(static_cast<unsigned>(id) & kIndexMask);
}
// Forgets every name (engine shutdown). The counter keeps running, so an ID kept from before never names a new
// property.
void Cleanup();
} // namespace ShaderPropertyName
