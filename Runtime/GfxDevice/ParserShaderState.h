#pragma once
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ParserChannelBindings.h"
#include "Runtime/GfxDevice/ParserTextureStage.h"
#include "Runtime/GfxDevice/ShaderValues.h"

// The fixed-function state commands collected at one nesting level of a shader parse ("ZTest", "Blend",
// "Material { ... }", "Fog { ... }", "BindChannels", ...). The parser copies the enclosing level when it enters
// "Category", "SubShader", "Pass", "Material" and "Fog". Comparison, blend and cull codes as GfxDeviceTypes.h.
struct ParserShaderState
{
    // fogStart, fogEnd, fogDensity and fogColor default to the built-in fog properties; their name IDs are
    // given by the caller, which owns the property-name table.
    ParserShaderState(int fogStartName = -1, int fogEndName = -1, int fogDensityName = -1, int fogColorName = -1)
    {
        fogStart.nameID = fogStartName;
        fogEnd.nameID = fogEndName;
        fogDensity.nameID = fogDensityName;
        fogColor.nameID = fogColorName;
    }

    std::string name;  // "Name", stored upper-cased
    int zTest = 4;     // LEqual; "ZTest Off" stores 0
    int alphaTest = 0; // off
    ShaderKit::FloatVal alphaTestRef;
    ShaderKit::FloatVal shininess;
    int culling = 2; // back; "Cull Off" stores 0
    bool zWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0; // One, Zero, One, Zero
    int colorMask = 15;                                                   // R 8, G 4, B 2, A 1
    ShaderKit::VectorVal color{0, 0, 0, 1};
    ShaderKit::VectorVal diffuse{0, 0, 0, 1};
    ShaderKit::VectorVal ambient{0, 0, 0, 1};
    ShaderKit::VectorVal specular{0, 0, 0, 1};
    ShaderKit::VectorVal emission{0, 0, 0, 1};
    bool separateSpecular = false;
    ShaderKit::FloatVal fogStart;
    ShaderKit::FloatVal fogEnd;
    ShaderKit::FloatVal fogDensity;
    ShaderKit::VectorVal fogColor{0, 0, 0, 0};
    int fogMode = -1; // -1 = the global fog mode; 0 Off, 1 Linear, 2 Exp, 3 Exp2
    float offsetFactor = 0.0F;
    float offsetUnits = 0.0F;
    int colorMaterial = 0; // 1 Emission, 2 AmbientAndDiffuse
    ParserChannelBindings channels;
    std::map<int, int> tags; // tag name ID -> tag value ID
    int lod = 0;
};
