/*
 * Decodes a level's visibility data from a bit stream and answers visibility queries against it.
 * The decoder reads a header of counts, maps from cell and object numbers to rows and columns of a
 * bit matrix, the list of static objects, the matrix as a quadtree coded with up to three prefix
 * codes, world bounds, and two split trees: one finds the cell of a point, the other the objects a
 * box touches. Sizes are checked against the bits remaining before storage grows, and a failed
 * decode leaves the data empty. IsBoxVisible and the object lists treat an unknown cell as seeing
 * everything.
 */
#include "Runtime/Camera/VisibilityData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
// A stream of any other format version is refused before anything is read into the data.
const uint32_t kVersion = 5;
const int kMaxSymbolTreeNodes = 512;
// Larger matrices are refused: a few bits of quadtree can ask for any size, and filling it costs its area.
const uint64_t kMaxMatrixBits = uint64_t(1) << 24;
} // namespace

// The stream's readers, named so that the decoder below, a friend of VisibilityData, can hold them.
namespace VisibilityStream
{

// Reads bits least significant first; reading past the end gives zeros and marks the stream as damaged.
class BitReader
{
public:
    BitReader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}

    uint32_t Read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
        {
            // On overrun the whole value is 0, even if some bits were already gathered.
            if (m_Bit >= m_Size * 8)
            {
                m_Overrun = true;
                return 0;
            }
            const uint32_t bit = (m_Bytes[m_Bit / 8] >> (m_Bit % 8)) & 1u;
            // Counts above 32 consume their bits but keep only the low 32. Example: byte 0x05 read
            // as 3 bits gives 1, 0, 1, so 5.
            if (i < 32)
                value |= bit << i;
            ++m_Bit;
        }
        return value;
    }
    float ReadFloat()
    {
        const uint32_t bits = Read(32);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    bool Failed() const { return m_Overrun; }
    // Bits not yet read: no count of entries that each take at least one bit can exceed it.
    uint64_t BitsLeft() const { return m_Size * 8 - std::min<uint64_t>(m_Bit, m_Size * 8); }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    uint64_t m_Bit = 0;
    bool m_Overrun = false;
};

// A prefix code in pre-order: 1 an inner node (first subtree, then second), 0 a leaf with an 8-bit symbol.
class SymbolTree
{
public:
    bool Read(BitReader& reader)
    {
        m_Nodes.clear();
        // The tree also fails when the stream ran out while it was being read.
        return ReadNode(reader, 0) >= 0 && !reader.Failed();
    }
    bool IsPresent() const { return !m_Nodes.empty(); }
    int Decode(BitReader& reader) const
    {
        int node = 0;
        while (!m_Nodes[static_cast<size_t>(node)].isLeaf && !reader.Failed())
            node =
                reader.Read(1) ? m_Nodes[static_cast<size_t>(node)].first : m_Nodes[static_cast<size_t>(node)].second;
        return m_Nodes[static_cast<size_t>(node)].symbol;
    }

private:
    struct Node
    {
        bool isLeaf = true;
        int symbol = 0;
        int first = 0, second = 0;
    };
    // The index of the node read, -1 when the tree grows too large (or too deep) or the stream ends.
    int ReadNode(BitReader& reader, int depth)
    {
        if (m_Nodes.size() >= kMaxSymbolTreeNodes || depth > kMaxSymbolTreeNodes || reader.Failed())
            return -1;
        const int index = static_cast<int>(m_Nodes.size());
        // The parent's slot is added before its children, so the root is node 0 and Decode can
        // start there.
        m_Nodes.emplace_back();
        if (reader.Read(1) == 0)
        {
            m_Nodes[static_cast<size_t>(index)].symbol = static_cast<int>(reader.Read(8));
            return index;
        }
        const int first = ReadNode(reader, depth + 1);
        const int second = first < 0 ? -1 : ReadNode(reader, depth + 1);
        if (second < 0)
            return -1;
        // The reference is taken only after both children are read, since their emplace_back may
        // move the vector.
        Node& node = m_Nodes[static_cast<size_t>(index)];
        node.isLeaf = false;
        node.first = first;
        node.second = second;
        return index;
    }

    std::vector<Node> m_Nodes;
};
} // namespace VisibilityStream

using VisibilityStream::BitReader;
using VisibilityStream::SymbolTree;

// Reads the stream into a VisibilityData; every count is checked against the bits left before anything is sized.
class VisibilityDecoder
{
public:
    VisibilityDecoder(VisibilityData& data, const uint8_t* bytes, size_t size) : m_Data(data), m_Reader(bytes, size) {}

    bool Run()
    {
        m_Reader.Read(32); // signature
        if (m_Reader.Read(16) != kVersion)
            return false;
        // Five bits give the width, 0 to 31, of the four counts that follow; all of them are read
        // before any is used.
        const int width = static_cast<int>(m_Reader.Read(5));
        m_Data.m_Columns = m_Reader.Read(width);
        m_Data.m_Rows = m_Reader.Read(width);
        const uint32_t objectCount = m_Reader.Read(width);
        const uint32_t cellCount = m_Reader.Read(width);
        const uint32_t staticCount = m_Reader.Read(32);
        const uint32_t cellNodes = m_Reader.Read(32);
        m_Reader.Read(32); // kept by the format, asked by no query
        const uint32_t objectNodes = m_Reader.Read(32);
        // These reads follow the order of the stream; a failure anywhere stops before the later
        // sections.
        if (m_Reader.Failed() || !ReadIndexMap(cellCount, m_Data.m_CellMap) ||
            !ReadIndexMap(objectCount, m_Data.m_ObjectMap) || !ReadStaticObjects(staticCount) || !ReadMatrix())
            return false;
        m_Data.m_BoundsMin = ReadVector();
        m_Data.m_BoundsMax = ReadVector();
        return ReadSplitTree(cellNodes, m_Data.m_CellTree) && ReadSplitTree(objectNodes, m_Data.m_ObjectTree) &&
               !m_Reader.Failed();
    }

private:
    bool ReadIndexMap(uint32_t count, std::vector<int32_t>& map)
    {
        const int width = static_cast<int>(m_Reader.Read(5));
        // Each entry takes at least its presence bit, so a larger count cannot fit in the bits
        // left.
        if (count > m_Reader.BitsLeft())
            return false;
        map.resize(count);
        for (int32_t& entry : map)
            entry = m_Reader.Read(1) ? static_cast<int32_t>(m_Reader.Read(width)) : -1;
        return !m_Reader.Failed();
    }
    bool ReadStaticObjects(uint32_t count)
    {
        const int width = static_cast<int>(m_Reader.Read(6));
        // Numbers of no bits would let a few bytes ask for any count.
        if (static_cast<uint64_t>(count) * static_cast<uint64_t>(std::max(width, 1)) > m_Reader.BitsLeft())
            return false;
        m_Data.m_StaticObjects.resize(count);
        for (int32_t& entry : m_Data.m_StaticObjects)
            entry = static_cast<int32_t>(m_Reader.Read(width));
        return !m_Reader.Failed();
    }
    bool ReadMatrix()
    {
        const uint64_t bits = static_cast<uint64_t>(m_Data.m_Columns) * m_Data.m_Rows;
        // With no rows or columns nothing more is read here, and every lookup answers not visible.
        if (bits == 0)
            return true;
        if (bits > kMaxMatrixBits)
            return false;
        m_Data.m_Matrix.assign(static_cast<size_t>((bits + 7) / 8), 0);
        for (SymbolTree& tree : m_Trees)
            if (m_Reader.Read(1) && !tree.Read(m_Reader))
                return false;
        // The quadtree's side is the smallest power of two, at least 2, that covers both
        // dimensions: 5 columns by 3 rows gives 8.
        uint32_t size = 2;
        while (size < m_Data.m_Columns || size < m_Data.m_Rows)
            size *= 2;
        return DecodeQuadtree(0, 0, size) && !m_Reader.Failed();
    }
    void SetBit(uint32_t x, uint32_t y)
    {
        if (x >= m_Data.m_Columns || y >= m_Data.m_Rows)
            return;
        const uint64_t bit = x + static_cast<uint64_t>(y) * m_Data.m_Columns;
        m_Data.m_Matrix[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    }
    void Fill(uint32_t x, uint32_t y, uint32_t size)
    {
        // Clipped to the matrix, since squares can reach past the last row or column.
        for (uint32_t row = y; row < y + size && row < m_Data.m_Rows; ++row)
            for (uint32_t column = x; column < x + size && column < m_Data.m_Columns; ++column)
                SetBit(column, row);
    }
    bool DecodeQuadtree(uint32_t x, uint32_t y, uint32_t size)
    {
        // Squares wholly outside the matrix read nothing from the stream.
        if (x >= m_Data.m_Columns || y >= m_Data.m_Rows)
            return true;
        // Squares of side 2 use the first code, side 4 the second, larger ones the third; a code
        // that was absent fails the decode.
        const SymbolTree& tree = m_Trees[size == 2 ? 0 : size == 4 ? 1 : 2];
        if (!tree.IsPresent() || m_Reader.Failed())
            return false;
        int symbol = tree.Decode(m_Reader);
        if (size == 2)
        {
            // A side-2 symbol is the 2×2 block itself: bits 0 and 1 are the row at y, bits 2 and 3
            // the row at y + 1, with the lower bit of each pair at x.
            for (int bit = 0; bit < 4; ++bit)
                if (symbol & (1 << bit))
                    SetBit(x + (bit & 1), y + (bit >> 1));
            return true;
        }
        const uint32_t half = size / 2;
        // Larger squares read the symbol as base-3 digits, the least significant for quadrant 3 at
        // (x + half, y + half): 0 empty, 1 filled, 2 decoded further. Symbol 5 recurses into
        // quadrant 3, fills quadrant 2 and leaves quadrants 1 and 0 empty.
        for (int quadrant = 3; quadrant >= 0; --quadrant, symbol /= 3)
        {
            const uint32_t qx = x + ((quadrant & 1) ? half : 0);
            const uint32_t qy = y + (quadrant >= 2 ? half : 0);
            if (symbol % 3 == 1)
                Fill(qx, qy, half);
            else if (symbol % 3 == 2 && !DecodeQuadtree(qx, qy, half))
                return false;
        }
        return true;
    }
    Vector3f ReadVector()
    {
        Vector3f value;
        for (int axis = 0; axis < 3; ++axis)
            value[axis] = m_Reader.ReadFloat();
        return value;
    }
    // Child links must stay inside the tree and form a tree under the root (no node reached twice), so that no
    // query can loop.
    bool ReadSplitTree(uint32_t count, std::vector<VisibilityData::SplitNode>& tree)
    {
        if (count > m_Reader.BitsLeft())
            return false;
        tree.resize(count);
        for (VisibilityData::SplitNode& node : tree)
        {
            // A leaf holds a cell or object number; an inner node holds its two children, the
            // split axis and the distance.
            node.isLeaf = m_Reader.Read(1) == 1;
            if (node.isLeaf)
            {
                node.first = m_Reader.Read(32);
                continue;
            }
            node.first = m_Reader.Read(32) & 0x3FFFFFFFu;
            node.second = m_Reader.Read(32);
            node.axis = static_cast<int>(m_Reader.Read(2));
            node.distance = m_Reader.ReadFloat();
            // Axis 3 would index past a Vector3f in the queries.
            if (node.axis > 2)
                return false;
        }
        std::vector<bool> reached(count, false);
        for (const VisibilityData::SplitNode& node : tree)
        {
            if (node.isLeaf)
                continue;
            for (uint32_t child : {node.first, node.second})
            {
                // Child 0 marks no child, so the root can never be a real child.
                if (child == 0)
                    continue;
                // A second parent for any node refuses the tree.
                if (child >= count || reached[child])
                    return false;
                reached[child] = true;
            }
        }
        return !m_Reader.Failed();
    }

    VisibilityData& m_Data;
    BitReader m_Reader;
    std::array<SymbolTree, 3> m_Trees;
};

bool VisibilityData::Decode(const uint8_t* bytes, size_t size)
{
    *this = VisibilityData();
    if (VisibilityDecoder(*this, bytes, size).Run())
        return true;
    *this = VisibilityData();
    return false;
}

bool VisibilityData::IsVisible(int object, int cell) const
{
    if (static_cast<uint32_t>(object) >= m_ObjectMap.size() || static_cast<uint32_t>(cell) >= m_CellMap.size())
        return false;
    const int32_t column = m_ObjectMap[static_cast<size_t>(object)];
    const int32_t row = m_CellMap[static_cast<size_t>(cell)];
    if (column < 0 || row < 0 || static_cast<uint32_t>(column) >= m_Columns || static_cast<uint32_t>(row) >= m_Rows)
        return false;
    // The matrix is row-major with one row per cell: column 3 of row 2 with 10 columns is bit 23,
    // which is bit 7 of byte 2.
    const uint64_t bit = static_cast<uint64_t>(column) + static_cast<uint64_t>(row) * m_Columns;
    return (m_Matrix[bit / 8] >> (bit % 8)) & 1;
}

bool VisibilityData::IsInsideBounds(const Vector3f& boxMin, const Vector3f& boxMax) const
{
    for (int axis = 0; axis < 3; ++axis)
        if (boxMin[axis] < m_BoundsMin[axis] || boxMax[axis] > m_BoundsMax[axis])
            return false;
    return true;
}

int VisibilityData::FindCell(const Vector3f& point) const
{
    if (m_CellTree.empty())
        return -1;
    // Points outside the bounds, or on a split with no child on their side, have no cell.
    for (int axis = 0; axis < 3; ++axis)
        if (point[axis] < m_BoundsMin[axis] || point[axis] > m_BoundsMax[axis])
            return -1;
    // The tree was checked when decoded: the walk ends within its node count.
    const SplitNode* node = &m_CellTree[0];
    while (!node->isLeaf)
    {
        // A point whose coordinate plus distance is at most 0 goes first: on axis 0 with distance
        // -10, x = 4 gives -6 and goes first.
        const uint32_t child = point[node->axis] + node->distance <= 0 ? node->first : node->second;
        if (child == 0)
            return -1;
        node = &m_CellTree[child];
    }
    return static_cast<int>(node->first);
}

int VisibilityData::CountVisibleObjects(int cell) const
{
    const int count = static_cast<int>(m_StaticObjects.size());
    if (cell < 0 || static_cast<size_t>(cell) >= m_CellMap.size())
        return count;
    int visible = 0;
    for (int i = 0; i < count; ++i)
        visible += IsVisible(i, cell);
    return visible;
}

void VisibilityData::GetVisibleObjects(int cell, std::vector<int>& out) const
{
    out.clear();
    const bool all = cell < 0 || static_cast<size_t>(cell) >= m_CellMap.size();
    for (size_t i = 0; i < m_StaticObjects.size(); ++i)
        if (all || IsVisible(static_cast<int>(i), cell))
            out.push_back(m_StaticObjects[i]);
}

bool VisibilityData::IsBoxVisible(int cell, const Vector3f& boxMin, const Vector3f& boxMax) const
{
    // Whenever the question cannot be decided, the box counts as visible.
    if (cell < 0 || static_cast<size_t>(cell) >= m_CellMap.size() || m_CellTree.empty() || m_ObjectTree.empty() ||
        !IsInsideBounds(boxMin, boxMax))
        return true;
    const Vector3f centre = (boxMin + boxMax) * 0.5F;
    const Vector3f extent = boxMax - centre;
    // Depth first over the sides the box reaches; the decoded tree has no cycles, so this ends.
    std::vector<uint32_t> pending{0};
    while (!pending.empty())
    {
        const SplitNode& node = m_ObjectTree[pending.back()];
        pending.pop_back();
        if (node.isLeaf)
        {
            if (IsVisible(static_cast<int>(node.first), cell))
                return true;
            continue;
        }
        const float side = centre[node.axis] + node.distance;
        // The box spans centre ± extent: it reaches the second side when side > -extent and the
        // first when side < extent. Extent 2 and side 1 visit both.
        if (node.second != 0 && side > -extent[node.axis])
            pending.push_back(node.second);
        if (node.first != 0 && extent[node.axis] > side)
            pending.push_back(node.first);
    }
    return false;
}
