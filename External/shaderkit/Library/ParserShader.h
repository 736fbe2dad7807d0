#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "External/shaderkit/Library/ParserPass.h"

// One line of a "Properties" block.
struct ParserProperty
{
    enum Type
    {
        kColor = 0,
        kVector = 1,
        kFloat = 2,
        kRange = 3,
        kTexture = 4
    };

    std::string name; // the identifier as written
    std::string description;
    int type = kColor;
    // Color and Vector: the default components; Float: the default first; Range: default, minimum, maximum.
    float values[4] = {0, 0, 0, 0};
    // Texture defaults.
    std::string matrixName;         // empty when none
    std::string defaultTextureName; // "white", "bump", ...
    int dimension = 5;              // any
    int texGenMode = 0;             // none
};

// A "SubShader" with the tags of its level (its own and those of every enclosing block) and its LOD.
struct ParserSubShader
{
    std::vector<std::unique_ptr<ShaderKit::ParserBasePass>> passes;
    std::map<int, int> tags; // tag name ID -> tag value ID
    int lod = 0;
};

// The tree a parse of shader text yields; owned by the caller of ParseShaderText.
struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders; // in document order, "Category" contents included
    std::string name;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
