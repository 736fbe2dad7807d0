#pragma once
#include <string>
#include <vector>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

class GpuProgram;
class ShaderErrors;

namespace ShaderKit
{
// One keyword variant of a shader program: the device program made from its text and the parameters it reads,
// by property name ID. Owned by its Program.
class SubProgram
{
public:
    struct VectorParam
    {
        int index; // register
        int nameID;
        int componentCount;
    };
    struct MatrixParam
    {
        int index;
        int nameID;
        int rowCount;
        int columnCount;
    };
    struct TextureParam
    {
        int unit;
        int nameID;
        int dimension;
    };
    // A 4-component "<texture>_ST" parameter: the texture's scale and offset go into its register.
    struct TextureScaleOffset
    {
        int index;
        int textureNameID;
    };

    SubProgram() { Reset(); }
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Clears the variant and makes its device program from the text (messages go to `errors`).
    void Init(const std::string& text, ShaderErrors& errors);
    // Empty parameter lists, every state matrix unbound, byte size 0.
    void Reset();

    void AddVectorParam(int index, int componentCount, const std::string& name);
    // A built-in state matrix ("glstate_matrix_mvp" ...) is bound in the state-matrix table instead.
    void AddMatrixParam(int index, const std::string& name, int rowCount, int columnCount);
    void AddTextureParam(int unit, const std::string& name, int dimension);

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    const std::vector<VectorParam>& GetVectorParams() const { return m_VectorParams; }
    const std::vector<MatrixParam>& GetMatrixParams() const { return m_MatrixParams; }
    const std::vector<TextureParam>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<TextureScaleOffset>& GetTextureScaleOffsets() const { return m_TextureScaleOffsets; }
    const BuiltinShaderParams::StateMatrixBinding& GetStateMatrix(int index) const { return m_StateMatrices[index]; }
    int GetByteSize() const { return m_ByteSize; }

    VertexChannelMap channels;

private:
    std::vector<VectorParam> m_VectorParams;
    std::vector<MatrixParam> m_MatrixParams;
    std::vector<TextureParam> m_TextureParams;
    std::vector<TextureScaleOffset> m_TextureScaleOffsets;
    BuiltinShaderParams::StateMatrixBinding m_StateMatrices[BuiltinShaderParams::kStateMatrixCount];
    int m_ByteSize = 0;
    GpuProgram* m_GpuProgram = nullptr;
};
} // namespace ShaderKit
