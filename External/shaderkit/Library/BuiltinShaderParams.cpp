// The value block of the built-in parameters; the name tables are in BuiltinShaderParamNames.cpp.
#include "External/shaderkit/Library/BuiltinShaderParams.h"

BuiltinShaderParams::BuiltinShaderParams()
{
    for (Matrix4x4f& matrix : matrices)
        for (float& element : matrix.m_Data)
            element = 0.0F;
    for (int light = 0; light < 4; ++light)
        vectors[4 + light].x = 1.0F; // glstate_light0_position .. 3
}

void BuiltinShaderParams::UpdateTexturePlacement(int nameID, const float scaleOffset[4])
{
    if (nameID == -1)
        return;
    for (int i = 0; i < placementCount && i < kMaxTexturePlacements; ++i)
        if (placements[i].nameID == nameID)
            for (int c = 0; c < 4; ++c)
                placements[i].scaleOffset[c] = scaleOffset[c];
}
