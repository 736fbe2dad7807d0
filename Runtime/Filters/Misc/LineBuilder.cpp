#include "Runtime/Filters/Misc/LineBuilder.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Geometry/MinMaxAABB.h"

namespace
{
// The gradient at t in integers only: four spans of 65536 steps, the position inside a span as 0..255.
ColorRGBA32 GradientColor(const ColorRGBA32* keys, float t)
{
    const uint32_t u = static_cast<uint32_t>(t * 262143.0F);
    const uint32_t key = u >> 16;
    const int f = static_cast<int>((u >> 8) & 0xFF);
    const ColorRGBA32& a = keys[key];
    const ColorRGBA32& b = keys[key + 1];
    // Floor division, so that falling channels round towards minus infinity.
    auto channel = [f](int from, int to)
    {
        const int product = f * (to - from);
        return static_cast<uint8_t>(from + (product >= 0 ? product / 256 : -((-product + 255) / 256)));
    };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

ColorRGBA32 MixedColor(const ColorRGBA32& start, const ColorRGBA32& end, float t)
{
    const ColorRGBAf a = start.ToColorRGBAf(), b = end.ToColorRGBAf();
    return ColorRGBA32(ColorRGBAf(a.r * (1.0F - t) + b.r * t, a.g * (1.0F - t) + b.g * t, a.b * (1.0F - t) + b.b * t,
                                  a.a * (1.0F - t) + b.a * t));
}
} // namespace

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    const Matrix4x4f& view = parameters.worldToCamera;
    MinMaxAABB& bounds = *parameters.outBounds;
    LineVertex* out = parameters.outVertices;
    Vector3f current = view.MultiplyPoint3(points[0]);
    Vector3f next = current;
    Vector3f tangent; // the last point keeps the tangent of the one before it
    const float last = static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i)
    {
        if (i + 1 < count)
        {
            next = view.MultiplyPoint3(points[i + 1]);
            tangent = current - next;
        }
        const float t = static_cast<float>(i) / last;
        const float halfWidth = ((1.0F - t) * parameters.startWidth + t * parameters.endWidth) * 0.5F;
        // The offset lies in the image plane, perpendicular to the line as the camera sees it.
        const Vector3f c = Cross(current, tangent);
        const float length2 = c.x * c.x + c.y * c.y;
        const float scale = length2 > 0.0F ? halfWidth / std::sqrt(length2) : 0.0F;
        const float ox = c.x * scale, oy = c.y * scale;
        const ColorRGBA32 color = parameters.gradient ? GradientColor(parameters.gradient, t)
                                                      : MixedColor(parameters.color1, parameters.color2, t);
        out[0] = {Vector3f(current.x - ox, current.y - oy, current.z), color, t, 1.0F};
        out[1] = {Vector3f(current.x + ox, current.y + oy, current.z), color, t, 0.0F};
        out += 2;
        bounds.Encapsulate(points[i]);
        current = next;
    }
    bounds.Encapsulate(points[count - 1]);
}
