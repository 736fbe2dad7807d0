#pragma once
#include <string>
#include <vector>

#include "Runtime/Math/Quaternionf.h"

// One key of a rotation curve: its time, its rotation and the tangents on either side.
struct KeyframeQuaternion
{
    float time = 0.0F;
    Quaternionf value;
    Quaternionf inSlope{0, 0, 0, 0};
    Quaternionf outSlope{0, 0, 0, 0};
};

// The keys of a rotation curve and how it behaves before its first and after its last key (wrap modes).
struct AnimationCurveQuaternion
{
    std::vector<KeyframeQuaternion> keys;
    int preInfinity = 0;
    int postInfinity = 0;
};

// A rotation curve of an animation clip: the path of the transform it rotates and its curve.
struct QuaternionCurve
{
    std::string path;
    AnimationCurveQuaternion curve;
};
