#pragma once
#include <cstdint>
#include <vector>

struct Vector3f;

// Triangle strips and smooth normals. A strip of n indices draws the triangle (s[i], s[i+1], s[i+2]) at every
// position i; a triangle with two equal indices is degenerate and skipped, and the triangle at an odd position
// has its first two indices swapped when written as a list.

// Non-degenerate triangles of the strip (0 below 3 indices).
int CountTrianglesInStrip(const uint16_t* indices, int count);
int CountTrianglesInStrip(const uint32_t* indices, int count);
// Appends the strip's non-degenerate triangles to the list.
void Destripify(const uint32_t* indices, int count, std::vector<uint32_t>& triangles);
// Area-weighted vertex normals of a triangle list: every face normal (unnormalised) is added to its three
// vertices, then each sum is normalised; vertices no triangle uses (or only degenerate ones) get (0, 0, 0).
// Indices must be below vertexCount.
void CalculateNormals(const Vector3f* positions, const uint32_t* triangles, int vertexCount, int triangleCount,
                      Vector3f* normals);
