#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class ShaderErrors;
struct ParserProgram;
struct VertexChannelMap;

namespace ShaderKit
{
class PropertySheet;
class SubProgram;

// A GPU program of a pass: its keyword variants, each with the keyword mask it was written for. A variant is kept
// only when the device made a program of its text and runs programs at all, which this fixed-function device never
// does, so every program here ends up unsupported and the pass with it. Reference-counted; main thread only.
class Program
{
public:
    explicit Program(int capacity);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Retain() { ++m_RefCount; }
    // Destroys the program (and its variants) when the count drops to 0.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Takes the variant (null does nothing): kept with its mask when it can run, else destroyed and the program
    // marked rejected.
    void AddSubProgram(std::unique_ptr<SubProgram> variant, uint32_t keywordMask);
    // Offered at least one variant and refused none.
    bool IsSupported() const { return m_HasVariants && !m_IsRejected; }
    int GetVariantCount() const { return static_cast<int>(m_Variants.size()); }
    // Whether a kept variant was written for a shadow keyword (SHADOWS_DEPTH, SHADOWS_CUBE, SHADOWS_SCREEN).
    void UpdateShadowFlag();
    bool UsesShadows() const { return m_UsesShadows; }
    // Adds the channels the variants read to the pass's map.
    void BindChannels(VertexChannelMap& passMap);
    // For a pass with a fragment program only: texture coordinates for each texture parameter, by the generation
    // mode of its property.
    void BindTexGenChannels(VertexChannelMap& passMap, const PropertySheet* sheet) const;

private:
    std::vector<std::unique_ptr<SubProgram>> m_Variants;
    std::vector<uint32_t> m_KeywordMasks;
    int m_RefCount = 1;
    bool m_HasVariants = false;
    bool m_IsRejected = false;
    bool m_UsesShadows = false;
};

// A program with one offered variant per parsed variant; texts of a known program kind offer none (this device
// has no use for them); the others make a variant whose messages go to `errors`. The caller owns one reference.
Program* BuildProgram(const ParserProgram& parsed, ShaderErrors& errors);
} // namespace ShaderKit
