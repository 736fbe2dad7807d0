#pragma once
#include <string>

class Font;
class Mesh;

// Builds the meshes of primitive shapes with positions, normals, UVs and triangles (front faces wind clockwise as
// seen from outside):
//   "cube"    a unit cube centred on the origin, 24 vertices with face normals;
//   "sphere"  radius 0.5, 16 rings of 24 segments, with a UV seam;
//   "capsule" radius 0.5 and 2 tall along y (a tube 1 long between two half spheres), 18 rings of 24 segments;
//   "cylinder" radius 0.5 and 2 tall along y, closed by a disc at each end;
//   "plane"   10 x 10 units in the xz plane facing up, 11 x 11 vertices;
//   "terrain" a bowl 16 x 16 units across facing up, 17 x 17 vertices, height 0.04 (x² + z²);
//   "arm"     a column 0.5 across and 4 tall on the origin, skinned to two bones (at the origin and at (0, 2, 0)).
// The mesh is made through the class registry (DestroySingleObject frees it); null with a message for an unknown
// kind.
Mesh* CreatePrimitiveMesh(const std::string& kind, std::string& error);

// A line of text as one quad a character, laid out by the font (its glyph rectangles and advances), facing -z:
// one unit a line, centred on the origin. Null with a message for an empty text.
Mesh* CreateTextMesh(const Font& font, const std::string& text, std::string& error);
