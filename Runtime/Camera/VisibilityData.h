#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

// A level's precomputed visibility: space split into cells by a tree of planes, and for each cell the static
// objects (and regions of space that stand for moving objects) that can be seen from anywhere in it. Decoded
// from the bit-packed stream the level stores; the visibility relation is a bit matrix of objects by cells that
// objects and cells with the same visibility share. Queries are read-only.
class VisibilityData
{
public:
    // Decodes the stream. False for a version other than 5 and for damaged data (truncated, a missing symbol
    // tree, trees that are too large or whose child links are out of range or not a tree); the data is then empty.
    bool Decode(const uint8_t* bytes, size_t size);
    bool IsEmpty() const { return m_CellTree.empty() && m_StaticObjects.empty(); }

    // The cell holding the point, -1 outside the bounds or the cells.
    int FindCell(const Vector3f& point) const;
    // Static objects visible from the cell (all of them for a cell out of range), as indices into the scene's
    // list of static renderers, in ascending order of object number.
    int CountVisibleObjects(int cell) const;
    void GetVisibleObjects(int cell, std::vector<int>& out) const;
    // False only when no region the box touches can be seen from the cell.
    bool IsBoxVisible(int cell, const Vector3f& boxMin, const Vector3f& boxMax) const;
    bool IsVisible(int object, int cell) const;

    // One node of a split tree: a leaf's payload is a cell (cell tree) or an object (object tree); an inner
    // node's children are indices into the same tree, 0 meaning none.
    struct SplitNode
    {
        bool isLeaf = false;
        int axis = 0;
        uint32_t first = 0;  // first child, or the leaf's payload
        uint32_t second = 0; // second child
        float distance = 0;  // the point is on the first side when point[axis] + distance <= 0
    };

private:
    bool IsInsideBounds(const Vector3f& boxMin, const Vector3f& boxMax) const;

    uint32_t m_Columns = 0, m_Rows = 0; // matrix: objects by cells
    std::vector<int32_t> m_CellMap;     // cell -> matrix row, -1 never visible
    std::vector<int32_t> m_ObjectMap;   // object -> matrix column, -1 never visible
    std::vector<int32_t> m_StaticObjects;
    std::vector<uint8_t> m_Matrix;
    Vector3f m_BoundsMin, m_BoundsMax;
    std::vector<SplitNode> m_CellTree;
    std::vector<SplitNode> m_ObjectTree;

    friend class VisibilityDecoder;
};
