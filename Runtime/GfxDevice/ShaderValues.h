#pragma once

// Values of shader state that are either a literal or a reference to a shader property ("[_Color]"); resolved
// against a property sheet when a pass is applied.
namespace ShaderKit
{
struct FloatVal
{
    float val = 0.0F;
    int nameID = -1; // property name ID; -1 = the literal value is used

    FloatVal() = default;
    explicit FloatVal(float value, int name = -1) : val(value), nameID(name) {}
};

struct VectorVal
{
    FloatVal components[4];
    int nameID = -1; // whole-vector property name ID; -1 = resolved per component

    VectorVal() = default;
    VectorVal(float x, float y, float z, float w)
    {
        components[0].val = x;
        components[1].val = y;
        components[2].val = z;
        components[3].val = w;
    }
};

struct MatrixVal
{
    float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int nameID = -1;
};
} // namespace ShaderKit
