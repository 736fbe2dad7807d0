/*
 * Turns JSON drawing operations into filled shapes on a canvas. For each operation, DrawOperation
 * makes an OperationReader that reads numbers, points, lengths and colours, applies the transform
 * and frame time, and keeps the first fault instead of stopping. ReadShape builds the shape,
 * ReadPaint the fill, and DrawShadow and DrawOutline the extras. The steps run in a fixed order
 * and each checks for a fault first, so a fault stops later drawing but leaves earlier layers on
 * the canvas. DrawOperations runs a list and stops at its first failing operation.
 */
#include "Tools/ContentGen/Generators/DrawingRecipe.h"

#include <nlohmann/json.hpp>

#include "Platform/DrawKit/Canvas.h"
#include "Platform/DrawKit/StrokeFont.h"

namespace
{
// Reads the fields of one operation, remembering the first fault with the field's name.
class OperationReader
{
public:
    // Holds references to the operation and the transform, so both must outlive the reader.
    OperationReader(const nlohmann::json& operation, const DrawTransform& transform, float time)
        : m_Operation(operation), m_Transform(transform), m_Time(time)
    {
    }

    // Fail always stores a non-empty message, so an empty one means no fault yet.
    bool Failed() const { return !m_Error.empty(); }
    const std::string& Error() const { return m_Error; }
    bool Has(const char* field) const { return m_Operation.contains(field); }
    // Uses at(), which throws for a missing key, so callers check Has first.
    const nlohmann::json& Field(const char* field) const { return m_Operation.at(field); }

    // An animated number is interpolated linearly by the frame time: from 0 to 10 at time 0.25
    // gives 2.5. Any other form records a fault and yields 0 so reading can go on.
    float Number(const nlohmann::json& value, const char* field)
    {
        if (value.is_number())
            return value.get<float>();
        if (value.is_object() && value.contains("from") && value.contains("to") && value["from"].is_number() &&
            value["to"].is_number())
            return value["from"].get<float>() + (value["to"].get<float>() - value["from"].get<float>()) * m_Time;
        Fail(field, "expected a number or {\"from\": a, \"to\": b}");
        return 0;
    }
    // A missing field gives the fallback without a fault; Length scales that fallback like a read
    // value.
    float Number(const char* field, float fallback) { return Has(field) ? Number(Field(field), field) : fallback; }
    // A length in pixels.
    float Length(const char* field, float fallback) { return Number(field, fallback) * m_Transform.scale; }

    // Converts a recipe point to pixels: with scale 2 and offset (10, 10), [3, 4] becomes (16,
    // 18). A wrong form records a fault and gives a default point.
    Point ToPixels(const nlohmann::json& value, const char* field)
    {
        if (!value.is_array() || value.size() != 2)
        {
            Fail(field, "expected [x, y]");
            return {};
        }
        return {m_Transform.offsetX + Number(value[0], field) * m_Transform.scale,
                m_Transform.offsetY + Number(value[1], field) * m_Transform.scale};
    }
    // A displacement in pixels.
    Point Delta(const nlohmann::json& value, const char* field)
    {
        // Reuses ToPixels and takes the offset back out, so only the scale applies: [3, 4] at
        // scale 2 is (6, 8).
        Point point = ToPixels(value, field);
        return {point.x - m_Transform.offsetX, point.y - m_Transform.offsetY};
    }
    float Scale() const { return m_Transform.scale; }
    Point PointField(const char* field)
    {
        // A missing point is a fault; the comma expression records it and returns a default point.
        if (!Has(field))
            return Fail(field, "is missing"), Point();
        return ToPixels(Field(field), field);
    }
    std::vector<Point> Points(const char* field)
    {
        std::vector<Point> points;
        // Each element must itself be [x, y]; a bad one records a fault but is still added.
        if (!Has(field) || !Field(field).is_array())
            return Fail(field, "expected a list of [x, y]"), points;
        for (const nlohmann::json& value : Field(field))
            points.push_back(ToPixels(value, field));
        return points;
    }
    ColorF Color(const nlohmann::json& value, const char* field)
    {
        ColorF color;
        // A fault is recorded and the colour returned anyway; callers check Failed before drawing
        // with it.
        if (!value.is_string() || !ParseColor(value.get<std::string>(), color))
            Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return color;
    }
    bool Fail(const char* field, const std::string& message)
    {
        // Only the first fault is kept, prefixed by its field's name; returning false lets callers
        // fail within one comma expression.
        if (m_Error.empty())
            m_Error = std::string("\"") + field + "\": " + message;
        return false;
    }

private:
    const nlohmann::json& m_Operation;
    const DrawTransform& m_Transform;
    float m_Time;
    std::string m_Error;
};

std::vector<Paint::Stop> ReadStops(OperationReader& reader, const nlohmann::json& stops)
{
    std::vector<Paint::Stop> result;
    if (!stops.is_array() || stops.empty())
        return reader.Fail("fill", "a gradient needs a list of stops"), result;
    for (size_t i = 0; i < stops.size(); ++i)
    {
        const nlohmann::json& stop = stops[i];
        // A bare colour stop gets an even offset: with three stops they are 0, 0.5 and 1, and a
        // lone stop sits at 0. An [offset, colour] pair keeps its own offset, and both forms may
        // be mixed.
        float even = stops.size() > 1 ? static_cast<float>(i) / static_cast<float>(stops.size() - 1) : 0.0F;
        if (stop.is_array() && stop.size() == 2)
            result.push_back({reader.Number(stop[0], "fill"), reader.Color(stop[1], "fill")});
        else
            result.push_back({even, reader.Color(stop, "fill")});
    }
    return result;
}

Paint ReadPaint(OperationReader& reader, const nlohmann::json& value, const Shape& shape)
{
    if (value.is_string())
        return Paint::Solid(reader.Color(value, "fill"));
    // A gradient must carry "stops"; "radial" is checked before "linear", so an object with both
    // is radial.
    if (!value.is_object() || !value.contains("stops"))
        return reader.Fail("fill", "expected a colour or a gradient with \"stops\""), Paint();
    std::vector<Paint::Stop> stops = ReadStops(reader, value["stops"]);
    if (value.contains("radial"))
    {
        const nlohmann::json& radial = value["radial"];
        if (!radial.is_array() || radial.size() != 3)
            return reader.Fail("fill", "\"radial\" is [cx, cy, r]"), Paint();
        // The centre goes through ToPixels and the radius is scaled, so both follow the transform
        // like other points and lengths.
        Point center = reader.ToPixels(nlohmann::json::array({radial[0], radial[1]}), "fill");
        float radius = reader.Number(radial[2], "fill");
        return Paint::Radial(center, radius * reader.Scale(), stops);
    }
    if (value.contains("linear"))
    {
        const nlohmann::json& linear = value["linear"];
        if (!linear.is_array() || linear.size() != 4)
            return reader.Fail("fill", "\"linear\" is [x0, y0, x1, y1]"), Paint();
        return Paint::Linear(reader.ToPixels(nlohmann::json::array({linear[0], linear[1]}), "fill"),
                             reader.ToPixels(nlohmann::json::array({linear[2], linear[3]}), "fill"), stops);
    }
    // Without end points the gradient runs straight down the shape's bounding box, from its top to
    // its bottom.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    shape.GetBounds(minX, minY, maxX, maxY);
    return Paint::Linear({minX, minY}, {minX, maxY}, stops);
}

// grow widens the strokes by that many pixels on each side (an outline drawn beneath them).
Shape ReadTextShape(OperationReader& reader, const DrawTransform& transform, float grow)
{
    if (!reader.Has("text") || !reader.Field("text").is_string())
        return reader.Fail("text", "expected a string"), Shape();
    const std::string text = reader.Field("text").get<std::string>();
    Point at = reader.PointField("at");
    // size is the cap height in recipe units; dividing by the stroke font's cap height and
    // multiplying by the scale gives pixels per font unit.
    float unit = reader.Number("size", 12) / StrokeFont::kCapHeight * transform.scale;
    float weight = reader.Number("weight", 0.9F);
    const StrokeFont& font = StrokeFont::Get();
    float width = font.TextWidth(text, weight) * unit;
    std::string align =
        reader.Has("align") && reader.Field("align").is_string() ? reader.Field("align").get<std::string>() : "left";
    // The text's pixel width, from the plain weight, shifts its left end for center or right; any
    // other align value counts as left.
    float left = align == "center" ? at.x - width * 0.5F : align == "right" ? at.x - width : at.x;
    // grow pixels on each side become 2 x grow / unit font units added to the last weight
    // argument, so at unit 4 an outline of 2 pixels adds 1.
    return font.TextShape(text, left, at.y, unit, weight, weight + 2.0F * grow / unit);
}

// grow widens only lines and texts; the other kinds ignore it, because DrawOperation outlines them
// from their edge instead.
Shape ReadShape(OperationReader& reader, const std::string& kind, const DrawTransform& transform, float grow = 0)
{
    if (kind == "rect")
    {
        if (!reader.Has("rect") || !reader.Field("rect").is_array() || reader.Field("rect").size() != 4)
            return reader.Fail("rect", "expected [left, top, right, bottom]"), Shape();
        const nlohmann::json& rect = reader.Field("rect");
        Point topLeft = reader.ToPixels(nlohmann::json::array({rect[0], rect[1]}), "rect");
        Point bottomRight = reader.ToPixels(nlohmann::json::array({rect[2], rect[3]}), "rect");
        // The corners are two recipe points; radius is a recipe length, 0 by default.
        return Shape::RoundedRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, reader.Length("radius", 0));
    }
    if (kind == "circle")
    {
        Point center = reader.PointField("center");
        float radiusX = reader.Length("radius", 0), radiusY = radiusX;
        // A well-formed "radii" pair overrides "radius" on both axes; a malformed one is ignored
        // without a fault.
        if (reader.Has("radii") && reader.Field("radii").is_array() && reader.Field("radii").size() == 2)
        {
            radiusX = reader.Number(reader.Field("radii")[0], "radii") * transform.scale;
            radiusY = reader.Number(reader.Field("radii")[1], "radii") * transform.scale;
        }
        return Shape::Ellipse(center, radiusX, radiusY);
    }
    if (kind == "polygon")
        return Shape::Polygon(reader.Points("points"));
    // The point count is truncated to an integer after any animation, and rotation is passed on as
    // read, unscaled.
    if (kind == "star")
        return Shape::Star(reader.PointField("center"), reader.Length("outer", 0), reader.Length("inner", 0),
                           static_cast<int>(reader.Number("points", 5)), reader.Number("rotation", 0));
    // The stroke is widened by grow on each side; "closed" counts only when it is the boolean
    // true.
    if (kind == "line")
        return Shape::Stroke(reader.Points("points"), reader.Length("width", 1) + 2.0F * grow,
                             reader.Has("closed") && reader.Field("closed").is_boolean() &&
                                 reader.Field("closed").get<bool>());
    if (kind == "text")
        return ReadTextShape(reader, transform, grow);
    // An unknown kind is a fault and gives an empty shape.
    reader.Fail("shape", "'" + kind + "' is none of rect, circle, polygon, star, line, text");
    return Shape();
}

void DrawShadow(OperationReader& reader, Canvas& canvas, const Shape& shape, float alpha)
{
    const nlohmann::json& shadow = reader.Field("shadow");
    // The offset is a displacement, scaled but not moved by the transform's offset.
    Point offset = reader.Delta(shadow.value("offset", nlohmann::json::array({0, 0})), "shadow");
    Shape moved;
    // Each contour is copied, shifted and added to a new shape as a polygon.
    for (Shape::Contour contour : shape.GetContours())
    {
        for (Point& point : contour)
            point = {point.x + offset.x, point.y + offset.y};
        moved.Add(Shape::Polygon(contour));
    }
    Paint paint = Paint::Solid(reader.Color(shadow.value("color", nlohmann::json("#00000060")), "shadow"));
    // The operation's alpha scales the shadow colour's own alpha.
    paint.ScaleAlpha(alpha);
    if (!reader.Failed())
        canvas.Fill(moved, paint);
}

// outlineOf makes the outline's shape for a width in pixels.
template <class OutlineOf> void DrawOutline(OperationReader& reader, Canvas& canvas, float alpha, OutlineOf outlineOf)
{
    const nlohmann::json& outline = reader.Field("outline");
    // The width defaults to 1 recipe unit and is scaled to pixels before outlineOf gets it.
    float width = outline.contains("width") ? reader.Number(outline["width"], "outline") : 1.0F;
    Paint paint = Paint::Solid(reader.Color(outline.value("color", nlohmann::json("#000000")), "outline"));
    paint.ScaleAlpha(alpha);
    if (!reader.Failed())
        canvas.Fill(outlineOf(width * reader.Scale()), paint);
}
} // namespace

bool DrawOperation(const nlohmann::json& operation, Canvas& canvas, const DrawTransform& transform, float time,
                   std::string& error)
{
    OperationReader reader(operation, transform, time);
    // The kind is checked on the raw operation, so this fault has its own message rather than a
    // field prefix.
    if (!operation.is_object() || !operation.contains("shape") || !operation["shape"].is_string())
        return error = "an operation is an object with a \"shape\"", false;
    const std::string kind = operation["shape"].get<std::string>();
    Shape shape = ReadShape(reader, kind, transform);
    // The shape is read even without fill or outline, so a shape fault may be the one reported.
    if (!reader.Has("fill") && !reader.Has("outline"))
        reader.Fail("fill", "an operation needs a \"fill\" or an \"outline\"");
    const float alpha = reader.Number("alpha", 1);
    // Layers go shadow, then outline beneath for strokes, then fill, then outline on top for other
    // shapes; each is skipped once a fault is recorded.
    if (reader.Has("shadow") && !reader.Failed())
        DrawShadow(reader, canvas, shape, alpha);
    // Lines and texts get their outline as wider strokes beneath them, other shapes along their edge on top.
    const bool stroked = kind == "line" || kind == "text";
    // The stroke outline is the same shape read again with grow set to the outline width, so it
    // shows that many pixels beyond each side of the fill drawn over it.
    if (reader.Has("outline") && !reader.Failed() && stroked)
        DrawOutline(reader, canvas, alpha, [&](float width) { return ReadShape(reader, kind, transform, width); });
    if (reader.Has("fill") && !reader.Failed())
    {
        Paint paint = ReadPaint(reader, reader.Field("fill"), shape);
        paint.ScaleAlpha(alpha);
        if (!reader.Failed())
            canvas.Fill(shape, paint);
    }
    // Other shapes get their edge outline after the fill, so it lies over the fill.
    if (reader.Has("outline") && !reader.Failed() && !stroked)
        DrawOutline(reader, canvas, alpha, [&](float width) { return shape.Outline(width); });
    // Set on success too, to the empty message.
    error = reader.Error();
    return !reader.Failed();
}

bool DrawOperations(const nlohmann::json& operations, Canvas& canvas, const DrawTransform& transform, float frameTime,
                    std::string& error)
{
    if (!operations.is_array())
        return error = "\"draw\" must be a list of operations", false;
    for (size_t i = 0; i < operations.size(); ++i)
    {
        std::string message;
        // Operations before a failing one stay drawn on the canvas.
        if (!DrawOperation(operations[i], canvas, transform, frameTime, message))
            return error = "operation " + std::to_string(i) + ": " + message, false;
    }
    return true;
}
