/*
 * Builds fillable shapes as lists of straight-edged contours. Curves go through AppendArc, which
 * picks its piece count with ArcPieces and pushes the corners slightly outward. Strokes are unions
 * of capsules, one per segment. Orient turns each capsule the same way so that, under the non-zero
 * rule, overlaps at joins add up instead of cancelling. Canvas::Fill then reads the contours and
 * their bounds.
 */
#include "Platform/DrawKit/Shape.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kPi = 3.14159265358979F;

// Pieces for an arc of that radius and angle so that a piece strays at most 0.1 pixel from the curve.
int ArcPieces(float radius, float degrees)
{
    if (radius <= 0.0F)
        return 1;
    // A chord over the angle step strays r(1 - cos(step/2)) from the circle, so setting this to
    // 0.1 gives the step. For r = 10, the step is 2 acos(0.99), about 0.283 rad, so a full turn
    // takes 23 pieces. The max with -1 keeps acos defined for radii under 0.05.
    float step = 2.0F * std::acos(std::max(-1.0F, 1.0F - 0.1F / radius));
    int pieces = static_cast<int>(std::ceil(std::fabs(degrees) * kPi / 180.0F / std::max(step, 0.01F)));
    return std::clamp(pieces, 2, 512);
}

float SignedArea(const Shape::Contour& contour)
{
    float area = 0;
    // The shoelace sum over each edge, from the previous vertex j to vertex i.
    for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++)
        area += contour[j].x * contour[i].y - contour[i].x * contour[j].y;
    return area * 0.5F;
}

// Makes every contour run the same way, so that overlapping pieces of a stroke unite instead of cancelling.
void Orient(Shape::Contour& contour)
{
    // Reverses contours with a negative shoelace area, so every capsule has a positive one.
    if (contour.size() > 2 && SignedArea(contour) < 0)
        std::reverse(contour.begin(), contour.end());
}

// A capsule around the segment from a to b (a circle when they meet).
Shape::Contour Capsule(Point a, Point b, float radius)
{
    Shape::Contour contour;
    float angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0F / kPi;
    // On screen (y down) "counter-clockwise" runs with decreasing angle; caps face away from the segment.
    Shape::AppendArc(contour, b, radius, radius, -angle + 90.0F, -angle - 90.0F);
    // For a = (0,0) and b = (10,0), the angle is 0. The arc at b runs from 90 (above) down through
    // 0 to -90, and the arc at a runs from -90 through -180 to -270. The closing edges between
    // them form the straight sides. When a equals b, atan2 gives 0 and the two halves make a
    // circle.
    Shape::AppendArc(contour, a, radius, radius, -angle - 90.0F, -angle - 270.0F);
    Orient(contour);
    return contour;
}
} // namespace

void Shape::AppendArc(Contour& contour, Point center, float radiusX, float radiusY, float startDegrees,
                      float endDegrees)
{
    // The larger radius sets the piece count, so an ellipse keeps within the tolerance along its
    // wider side.
    int pieces = ArcPieces(std::max(radiusX, radiusY), endDegrees - startDegrees);
    // The corners lie slightly outside the curve, so that the pieces cover as much area as the curve does.
    float piece = std::fabs(endDegrees - startDegrees) * kPi / 180.0F / static_cast<float>(pieces);
    // Scaling the radius by sqrt(θ/sin θ) makes each piece's triangle from the centre match the
    // area of its sector. The guard avoids 0/0 for an empty arc.
    float scale = piece > 1e-4F ? std::sqrt(piece / std::sin(piece)) : 1.0F;
    for (int i = 0; i <= pieces; ++i)
    {
        float degrees = startDegrees + (endDegrees - startDegrees) * static_cast<float>(i) / pieces;
        float radians = degrees * kPi / 180.0F;
        // y is subtracted because y runs down, so growing degrees turn counter-clockwise on
        // screen. The loop pushes pieces + 1 points, both ends included.
        contour.push_back(
            {center.x + radiusX * scale * std::cos(radians), center.y - radiusY * scale * std::sin(radians)});
    }
}

Shape Shape::Polygon(const std::vector<Point>& points)
{
    Shape shape;
    if (points.size() >= 3)
        shape.m_Contours.push_back(points);
    return shape;
}

Shape Shape::RoundedRect(float left, float top, float right, float bottom, float radius)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // The radius is limited to half the shorter side, so opposite corner arcs never cross. A
    // radius of zero gives the plain rectangle.
    radius = std::clamp(radius, 0.0F, std::min(right - left, bottom - top) * 0.5F);
    if (radius <= 0.0F)
        return Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    Contour contour;
    // The corners run from top-right round to bottom-right, and the straight sides are the edges
    // joining one arc's end to the next arc's start.
    AppendArc(contour, {right - radius, top + radius}, radius, radius, 0, 90);
    AppendArc(contour, {left + radius, top + radius}, radius, radius, 90, 180);
    AppendArc(contour, {left + radius, bottom - radius}, radius, radius, 180, 270);
    AppendArc(contour, {right - radius, bottom - radius}, radius, radius, 270, 360);
    return Polygon(contour);
}

Shape Shape::Ellipse(Point center, float radiusX, float radiusY)
{
    Contour contour;
    AppendArc(contour, center, std::fabs(radiusX), std::fabs(radiusY), 0, 360);
    contour.pop_back(); // the last point repeats the first
    return Polygon(contour);
}

Shape Shape::Star(Point center, float outerRadius, float innerRadius, int pointCount, float rotationDegrees)
{
    pointCount = std::clamp(pointCount, 2, 64);
    Contour contour;
    for (int i = 0; i < pointCount * 2; ++i)
    {
        float radius = i % 2 == 0 ? outerRadius : innerRadius;
        // Vertices alternate between outer and inner radius, 180/pointCount degrees apart (36 for
        // 5 points). sin for x and -cos for y put angle 0 straight up, turning clockwise.
        float radians = (rotationDegrees + 180.0F * static_cast<float>(i) / pointCount) * kPi / 180.0F;
        contour.push_back({center.x + radius * std::sin(radians), center.y - radius * std::cos(radians)});
    }
    return Polygon(contour);
}

Shape Shape::Stroke(const std::vector<Point>& line, float width, bool closed)
{
    Shape shape;
    float radius = width * 0.5F;
    if (line.empty() || radius <= 0.0F)
        return shape;
    // A single point makes a round dot.
    if (line.size() == 1)
        shape.m_Contours.push_back(Capsule(line[0], line[0], radius));
    // Neighbouring capsules overlap in a circle at their shared point, which makes the round
    // joins.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        shape.m_Contours.push_back(Capsule(line[i], line[i + 1], radius));
    // Closing needs at least 3 points; with 2, the closing segment would repeat the only one.
    if (closed && line.size() > 2)
        shape.m_Contours.push_back(Capsule(line.back(), line.front(), radius));
    return shape;
}

Shape Shape::Outline(float width) const
{
    Shape outline;
    // Each contour gets a closed stroke centred on its edges, so half the width falls inside the
    // shape.
    for (const Contour& contour : m_Contours)
        outline.Add(Stroke(contour, width, true));
    return outline;
}

void Shape::Add(const Shape& other)
{
    m_Contours.insert(m_Contours.end(), other.m_Contours.begin(), other.m_Contours.end());
}

bool Shape::GetBounds(float& minX, float& minY, float& maxX, float& maxY) const
{
    bool any = false;
    for (const Contour& contour : m_Contours)
        for (const Point& point : contour)
        {
            // The first point sets all four bounds. An empty shape leaves the outputs unwritten.
            minX = any ? std::min(minX, point.x) : point.x;
            minY = any ? std::min(minY, point.y) : point.y;
            maxX = any ? std::max(maxX, point.x) : point.x;
            maxY = any ? std::max(maxY, point.y) : point.y;
            any = true;
        }
    return any;
}
