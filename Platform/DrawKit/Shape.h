#pragma once
#include <vector>

struct Point
{
    float x = 0, y = 0;
};

// An area to fill, in pixel coordinates (y down): closed contours under the non-zero winding rule, so the
// contours of one shape add up to their union when they run the same way round. Curves are made of enough
// straight pieces that no piece strays more than about a tenth of a pixel from the curve.
class Shape
{
public:
    typedef std::vector<Point> Contour;

    static Shape Polygon(const std::vector<Point>& points);
    static Shape RoundedRect(float left, float top, float right, float bottom, float radius);
    static Shape Ellipse(Point center, float radiusX, float radiusY);
    // A star of pointCount tips; the first tip points up, turned by rotationDegrees clockwise.
    static Shape Star(Point center, float outerRadius, float innerRadius, int pointCount, float rotationDegrees);
    // A line of the given width with round caps and joins.
    static Shape Stroke(const std::vector<Point>& line, float width, bool closed);

    // A line of the given width along every contour of this shape.
    Shape Outline(float width) const;
    void Add(const Shape& other);

    const std::vector<Contour>& GetContours() const { return m_Contours; }
    // False for an empty shape.
    bool GetBounds(float& minX, float& minY, float& maxX, float& maxY) const;

    // Points on an elliptic arc from startDegrees to endDegrees (counter-clockwise on screen, 0 pointing right).
    static void AppendArc(Contour& contour, Point center, float radiusX, float radiusY, float startDegrees,
                          float endDegrees);

private:
    std::vector<Contour> m_Contours;
};
