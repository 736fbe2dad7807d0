#pragma once
#include <string>

class ShaderErrors;
struct VertexChannelMap;

// A program of a programmable graphics stage, shared by every shader variant whose program text is the same.
// This player's OpenGL ES 1.x device has no programmable stages, so no kind of it is ever made here; the shader
// runtime is written against it so a device that has them only adds a kind. Reference-counted, main thread only.
class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // The program's own vertex channel map given the pass's, or null when it binds none of its own.
    virtual const VertexChannelMap* GetChannelMap(const VertexChannelMap& passMap) const
    {
        (void)passMap;
        return nullptr;
    }

    int refCount = 1;
    // Set when a variant has more texture parameters than the device's program texture units.
    bool isOverTextureLimit = false;
    const std::string* cacheKey = nullptr; // the text it is cached under
};

// False when the text starts with a known program kind ("!!ARBvp1.0", "!!GLSL", "!!GLES", "vs_2_0" ...); true
// for anything else, "!!error" and empty texts included. Variants are built only for texts answering true.
bool IsUnrecognizedProgramText(const std::string& text);
// The cached program of the text (one more reference), or null: always null on this device. The first request of
// a text reports what is wrong with it ("Empty program string", "Unrecognized program string: <first 10
// characters> ..." into `errors` at line -1; the "!!error" marker to the console); later requests stay quiet.
GpuProgram* CreateGpuProgram(const std::string& text, ShaderErrors& errors);
// Drops one reference; the last one removes the cache entry and deletes the program.
void ReleaseGpuProgram(GpuProgram* program);
// Whether the device runs programs at all: never on this device, so every program variant is refused.
bool DeviceAcceptsGpuPrograms();
