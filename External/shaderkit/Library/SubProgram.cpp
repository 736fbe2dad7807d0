/*
 * Builds the parameter tables of one program variant. Init clears everything and makes the device
 * program from the text, then the Add methods register each parameter by property name ID and grow
 * a running byte size. Parameters added before Init are lost, because Init calls Reset. A
 * 4-component "<texture>_ST" vector also becomes that texture's scale-offset slot. A matrix that
 * the state-matrix table recognises goes there instead of into the matrix list.
 */
#include "External/shaderkit/Library/SubProgram.h"

#include "External/shaderkit/Library/GpuProgram.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"

namespace ShaderKit
{
SubProgram::~SubProgram()
{
    ReleaseGpuProgram(m_GpuProgram);
}

void SubProgram::Init(const std::string& text, ShaderErrors& errors)
{
    Reset();
    channels = VertexChannelMap();
    // The previous device program is released before it is replaced, so a second Init on the same
    // variant does not hold on to the old one.
    ReleaseGpuProgram(m_GpuProgram);
    m_GpuProgram = CreateGpuProgram(text, errors);
}

void SubProgram::Reset()
{
    m_VectorParams.clear();
    m_MatrixParams.clear();
    m_TextureParams.clear();
    m_TextureScaleOffsets.clear();
    for (BuiltinShaderParams::StateMatrixBinding& binding : m_StateMatrices)
        binding = BuiltinShaderParams::StateMatrixBinding();
    m_ByteSize = 0;
}

void SubProgram::AddVectorParam(int index, int componentCount, const std::string& name)
{
    // Example: "_MainTex_ST" with 4 components also records a scale-offset entry for "_MainTex" at
    // the same register. A name of exactly "_ST" fails the length test and becomes only a vector
    // parameter.
    const size_t kSuffixLength = 3;
    if (componentCount == 4 && name.size() > kSuffixLength &&
        name.compare(name.size() - kSuffixLength, kSuffixLength, "_ST") == 0)
        m_TextureScaleOffsets.push_back({index, ShaderPropertyName::Init(name.substr(0, name.size() - kSuffixLength))});
    m_VectorParams.push_back({index, ShaderPropertyName::Init(name), componentCount});
    // Each vector parameter, "_ST" ones included, counts 16 bytes whatever its component count.
    m_ByteSize += 16;
}

void SubProgram::AddMatrixParam(int index, const std::string& name, int rowCount, int columnCount)
{
    // A match is bound in m_StateMatrices, and the parameter then adds nothing to the matrix list
    // or the byte size.
    if (BuiltinShaderParams::FindStateMatrix(m_StateMatrices, name, index, rowCount, columnCount))
        return;
    m_MatrixParams.push_back({index, ShaderPropertyName::Init(name), rowCount, columnCount});
    m_ByteSize += 64;
}

void SubProgram::AddTextureParam(int unit, const std::string& name, int dimension)
{
    m_TextureParams.push_back({unit, ShaderPropertyName::Init(name), dimension});
    m_ByteSize += 96;
}
} // namespace ShaderKit
