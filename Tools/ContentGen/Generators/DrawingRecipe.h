#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

class Canvas;

// Draws a picture described as a list of operations, in recipe units with y down, onto a canvas:
//   { "shape": "rect", "rect": [left, top, right, bottom], "radius": r }
//   { "shape": "circle", "center": [x, y], "radius": r }        or "radii": [rx, ry]
//   { "shape": "polygon", "points": [[x, y], ...] }
//   { "shape": "star", "center": [x, y], "outer": r, "inner": r, "points": n, "rotation": degrees }
//   { "shape": "line", "points": [[x, y], ...], "width": w, "closed": false }
//   { "shape": "text", "text": "PLAY", "at": [x, baseline y], "size": cap height, "weight": 0.9,
//     "align": "left" | "center" | "right" }
// each with "fill" (a colour "#RRGGBB[AA]", or { "linear": [x0, y0, x1, y1], "stops": [...] } or
// { "radial": [cx, cy, r], "stops": [...] }; a stop is a colour or [offset, colour]; a linear gradient without
// end points runs from the shape's top to its bottom), "alpha", "outline": { "width": w, "color": c } and
// "shadow": { "offset": [dx, dy], "color": c }. Any number may be { "from": a, "to": b }: animated frames take
// the value at their time (0 for the first frame, 1 for the last).
struct DrawTransform
{
    float scale = 1;   // pixels per recipe unit
    float offsetX = 0; // pixel position of recipe (0, 0)
    float offsetY = 0;
};

// One operation; false with a message naming its faulty field.
bool DrawOperation(const nlohmann::json& operation, Canvas& canvas, const DrawTransform& transform, float frameTime,
                   std::string& error);
// False with a message naming the operation and its faulty field.
bool DrawOperations(const nlohmann::json& operations, Canvas& canvas, const DrawTransform& transform, float frameTime,
                    std::string& error);
