#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ParserChannelBindings.h"

// One variant of a GPU program block as written in the shader text: its program text, the vertex channels it
// binds, the keywords it was written for and its parameter bindings. Parameter names stay strings.
struct ParserSubProgram
{
    struct VectorParam
    {
        std::string name;
        int index;          // register index
        int componentCount; // 1 for "Float", 4 for "Vector"
    };
    struct MatrixParam
    {
        std::string name;
        int index;
        int rowCount; // 4 unless given
    };
    struct TextureParam
    {
        std::string name;
        int unit;
        int dimension;
    };
    struct ConstantBuffer
    {
        std::string name;
        std::vector<MatrixParam> matrixParams;
        std::vector<VectorParam> vectorParams;
        int size;
    };
    struct BufferBinding
    {
        std::string name;
        int index;
    };

    ParserSubProgram()
    {
        vectorParams.reserve(8);
        matrixParams.reserve(4);
        textureParams.reserve(4);
    }

    std::string text; // the last string item wins
    ParserChannelBindings channels;
    uint32_t keywords = 0; // bit k for keyword index k
    std::vector<VectorParam> vectorParams;
    std::vector<MatrixParam> matrixParams;
    std::vector<TextureParam> textureParams;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<BufferBinding> bufferBindings;
};

// A "Program" block: its variants in the order written (variants the renderer filter skipped are absent).
struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};
