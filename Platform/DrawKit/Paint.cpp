/*
 * Builds paints and works out their colour at any point. The factories store the kind, the end
 * points or centre, and the stops sorted by offset. ColorAt turns a point into an offset along the
 * gradient, and StopsAt mixes the two stops around that offset channel by channel, in straight
 * alpha. ParseColor reads recipe colours.
 */
#include "Platform/DrawKit/Paint.h"

#include <algorithm>
#include <cmath>

Paint Paint::Solid(const ColorF& color)
{
    Paint paint;
    // A single stop, which ColorAt returns for every point.
    paint.m_Stops = {{0, color}};
    return paint;
}

Paint Paint::Linear(Point start, Point end, std::vector<Stop> stops)
{
    Paint paint;
    paint.m_Kind = Kind::Linear;
    paint.m_Start = start;
    paint.m_End = end;
    // An empty list keeps the default single opaque black stop, so StopsAt always has a front and
    // a back.
    if (!stops.empty())
        paint.m_Stops = std::move(stops);
    // The sort is stable, so stops with equal offsets keep their given order and make a hard step
    // between their colours.
    std::stable_sort(paint.m_Stops.begin(), paint.m_Stops.end(),
                     [](const Stop& a, const Stop& b) { return a.offset < b.offset; });
    return paint;
}

Paint Paint::Radial(Point center, float radius, std::vector<Stop> stops)
{
    // Reuses Linear for its stop handling; m_Start then holds the centre.
    Paint paint = Linear(center, center, std::move(stops));
    paint.m_Kind = Kind::Radial;
    // The floor keeps the division in ColorAt finite for a zero or negative radius.
    paint.m_Radius = std::max(radius, 1e-3F);
    return paint;
}

void Paint::ScaleAlpha(float factor)
{
    for (Stop& stop : m_Stops)
        stop.color.a *= factor;
}

ColorF Paint::StopsAt(float offset) const
{
    if (offset <= m_Stops.front().offset)
        return m_Stops.front().color;
    for (size_t i = 1; i < m_Stops.size(); ++i)
    {
        const Stop& low = m_Stops[i - 1];
        const Stop& high = m_Stops[i];
        if (offset <= high.offset)
        {
            float span = high.offset - low.offset;
            float t = span > 0 ? (offset - low.offset) / span : 1.0F;
            return {low.color.r + (high.color.r - low.color.r) * t, low.color.g + (high.color.g - low.color.g) * t,
                    low.color.b + (high.color.b - low.color.b) * t, low.color.a + (high.color.a - low.color.a) * t};
        }
    }
    return m_Stops.back().color;
}

ColorF Paint::ColorAt(float x, float y) const
{
    switch (m_Kind)
    {
    case Kind::Solid:
        return m_Stops.front().color;
    case Kind::Linear:
    {
        float dx = m_End.x - m_Start.x, dy = m_End.y - m_Start.y;
        float length2 = dx * dx + dy * dy;
        // The offset is the point's projection onto the start-to-end line, over the squared
        // length: start (0,0), end (10,0) and point (5,3) give 0.5. Equal ends give offset 0.
        float t = length2 > 0 ? ((x - m_Start.x) * dx + (y - m_Start.y) * dy) / length2 : 0.0F;
        return StopsAt(t);
    }
    case Kind::Radial:
        // The offset is the distance from the centre over the radius: 1 on the circle, beyond
        // which the last stop holds.
        return StopsAt(std::hypot(x - m_Start.x, y - m_Start.y) / m_Radius);
    }
    return m_Stops.front().color;
}

bool ParseColor(const std::string& text, ColorF& color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    float channels[4] = {0, 0, 0, 1};
    // Reads two hex digits per channel: 7 characters give i from 0 to 2, and 9 give 0 to 3, so
    // alpha stays 1 for "#RRGGBB". For example, "#FF8000" gives 1, 128/255, 0 and 1.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        int value = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k)
        {
            char c = text[k];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        channels[i] = value / 255.0F;
    }
    // color is only written once every digit has parsed, so a failed parse leaves it as it was.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
