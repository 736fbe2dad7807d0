/*
 * Packs a level's visibility into a bit stream. VisibilityBitWriter appends fields least
 * significant bit first. EncodeVisibilityData writes, in order: a header of counts, identity maps
 * for cells and objects, the cell-by-object visibility matrix as a quadtree of symbols read
 * through three flat code trees, the bounds, and a chain of split nodes. MatrixWriter codes each
 * square block by the states of its four quadrants and recurses only into mixed ones. The order of
 * the writes is the stream layout.
 */
#include "Tools/DataBuilder/Builder/VisibilityEncoder.h"

#include <cstring>

#include <nlohmann/json.hpp>

// A new byte is started whenever m_Bit reaches a multiple of eight. Write(5, 3) on an empty writer
// gives 0x05; a following Write(1, 1) sets bit 3, making 0x0D.
void VisibilityBitWriter::Write(uint32_t value, int count)
{
    for (int i = 0; i < count; ++i, ++m_Bit)
    {
        if (m_Bit % 8 == 0)
            m_Bytes.push_back(0);
        if ((value >> i) & 1u)
            m_Bytes.back() |= static_cast<uint8_t>(1u << (m_Bit % 8));
    }
}

void VisibilityBitWriter::WriteFloat(float value)
{
    uint32_t bits;
    // The float's raw 32 bits, copied with memcpy rather than read through a cast pointer.
    std::memcpy(&bits, &value, sizeof(bits));
    Write(bits, 32);
}

namespace
{

// The smallest width holding the value, at least 1 and at most 31: 0 and 1 give 1, 5 gives 3, 8
// gives 4.
int BitsFor(uint32_t value)
{
    int bits = 1;
    while (bits < 31 && (value >> bits) != 0)
        ++bits;
    return bits;
}

// Every symbol in 8 bits: a complete tree of 256 leaves, written in pre-order.
void WriteFlatSymbolTree(VisibilityBitWriter& writer, int depth, int symbol)
{
    // After eight levels every bit of the symbol is fixed: the first leaf written is 255 and the
    // last is 0.
    if (depth == 8)
    {
        writer.Write(0, 1);
        writer.Write(static_cast<uint32_t>(symbol), 8);
        return;
    }
    writer.Write(1, 1);
    // The decoder takes the first subtree on a 1 bit: it holds the symbols whose next bit is 1.
    WriteFlatSymbolTree(writer, depth + 1, symbol | (1 << (7 - depth)));
    WriteFlatSymbolTree(writer, depth + 1, symbol);
}

// Bits of the symbol in the order the flat tree reads them: the symbol's highest bit first.
void WriteSymbol(VisibilityBitWriter& writer, int symbol)
{
    for (int bit = 7; bit >= 0; --bit)
        writer.Write((symbol >> bit) & 1, 1);
}

class MatrixWriter
{
public:
    MatrixWriter(const std::vector<std::vector<bool>>& rows, uint32_t columns) : m_Rows(rows), m_Columns(columns) {}

    // Positions outside the rows or columns read as unset, so the padding that makes the block
    // square counts as empty.
    bool Get(uint32_t x, uint32_t y) const { return y < m_Rows.size() && x < m_Columns && m_Rows[y][x]; }
    // 0 empty, 1 every position inside the matrix set, 2 mixed.
    int Classify(uint32_t x, uint32_t y, uint32_t size) const
    {
        // Only positions inside the matrix are checked: a block wholly outside is 0, and a block
        // whose inside positions are all set is 1 however much of it lies outside.
        bool any = false, all = true;
        for (uint32_t row = y; row < y + size && row < m_Rows.size(); ++row)
            for (uint32_t column = x; column < x + size && column < m_Columns; ++column)
            {
                const bool set = Get(column, row);
                any = any || set;
                all = all && set;
            }
        return !any ? 0 : all ? 1 : 2;
    }
    void Write(VisibilityBitWriter& writer, uint32_t x, uint32_t y, uint32_t size) const
    {
        if (x >= m_Columns || y >= m_Rows.size())
            return;
        if (size == 2)
        {
            // Bit 0 is (x, y), bit 1 (x+1, y), bit 2 (x, y+1) and bit 3 (x+1, y+1): the first and
            // last set give mask 9.
            int mask = 0;
            for (int bit = 0; bit < 4; ++bit)
                mask |= Get(x + (bit & 1), y + (bit >> 1)) << bit;
            WriteSymbol(writer, mask);
            return;
        }
        const uint32_t half = size / 2;
        // Base-3 digits, with quadrant 3 the lowest: weights are 27, 9, 3, 1 for quadrants 0 to 3.
        // Digits 1, 0, 2, 0 give 27 + 6 = 33, and 80 at most fits in a symbol.
        int digits[4], symbol = 0, weight = 1;
        for (int quadrant = 3; quadrant >= 0; --quadrant, weight *= 3)
        {
            digits[quadrant] = Classify(x + ((quadrant & 1) ? half : 0), y + (quadrant >= 2 ? half : 0), half);
            symbol += digits[quadrant] * weight;
        }
        WriteSymbol(writer, symbol);
        // Children follow in the same 3-to-0 order as the digits, and only mixed quadrants get
        // one.
        for (int quadrant = 3; quadrant >= 0; --quadrant)
            if (digits[quadrant] == 2)
                Write(writer, x + ((quadrant & 1) ? half : 0), y + (quadrant >= 2 ? half : 0), half);
    }

private:
    const std::vector<std::vector<bool>>& m_Rows;
    uint32_t m_Columns;
};

void WriteIdentityMap(VisibilityBitWriter& writer, uint32_t count)
{
    // A 5-bit width, then for each entry a 1 bit and its own index: count 3 writes width 2, then 1
    // 00, 1 01, 1 10.
    const int width = BitsFor(count);
    writer.Write(static_cast<uint32_t>(width), 5);
    for (uint32_t i = 0; i < count; ++i)
    {
        writer.Write(1, 1);
        writer.Write(i, width);
    }
}
} // namespace

bool EncodeVisibilityData(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error)
{
    // A missing "bounds" or "visible" gives null and fails the check below; a missing "splits"
    // gives no splits, hence one cell.
    const nlohmann::json& bounds = description.value("bounds", nlohmann::json());
    const nlohmann::json& splits = description.value("splits", nlohmann::json::array());
    const nlohmann::json& visible = description.value("visible", nlohmann::json());
    const int axis = description.value("axis", 0);
    const int objectCount = description.value("objects", 0);
    if (!bounds.is_array() || bounds.size() != 6 || !splits.is_array() || !visible.is_array() || axis < 0 || axis > 2 ||
        objectCount < 0 || visible.size() != splits.size() + 1)
        return error = "visibility needs \"bounds\" (6 numbers), \"axis\" 0..2, \"splits\" and one \"visible\" "
                       "list per cell (one more than the splits)",
               false;
    // cells is splits + 1, so at least 1.
    const uint32_t cells = static_cast<uint32_t>(visible.size());
    const uint32_t objects = static_cast<uint32_t>(objectCount);
    std::vector<std::vector<bool>> rows(cells, std::vector<bool>(objects, false));
    for (uint32_t cell = 0; cell < cells; ++cell)
        for (const nlohmann::json& object : visible[cell])
        {
            // A number listed twice for one cell sets the same entry again.
            if (!object.is_number_integer() || object.get<int>() < 0 || object.get<int>() >= objectCount)
                return error = "visibility: object numbers must be 0 .. objects - 1", false;
            rows[cell][static_cast<size_t>(object.get<int>())] = true;
        }

    VisibilityBitWriter writer;
    writer.Write(0x50565331, 32); // signature, not read
    writer.Write(5, 16);
    // One width serves all four counts: 10 objects and 3 cells give 4 bits.
    const int width = BitsFor(std::max(objects, cells));
    writer.Write(static_cast<uint32_t>(width), 5);
    for (uint32_t value : {objects, cells, objects, cells})
        writer.Write(value, width);
    // A leaf per cell plus an inner node per split: 3 cells give 5 nodes.
    const uint32_t cellNodes = 2 * cells - 1;
    for (uint32_t value : {objects, cellNodes, 0u, 0u})
        writer.Write(value, 32);
    WriteIdentityMap(writer, cells);
    WriteIdentityMap(writer, objects);
    const int objectBits = BitsFor(objects);
    writer.Write(static_cast<uint32_t>(objectBits), 6);
    for (uint32_t i = 0; i < objects; ++i)
        writer.Write(i, objectBits);
    // With no objects there is no matrix, and neither the code trees nor the matrix are written.
    if (objects * cells > 0)
    {
        for (int tree = 0; tree < 3; ++tree)
        {
            writer.Write(1, 1);
            WriteFlatSymbolTree(writer, 0, 0);
        }
        // The smallest power of two, at least 2, covering both sides: 5 objects and 3 cells give
        // 8.
        uint32_t size = 2;
        while (size < objects || size < cells)
            size *= 2;
        MatrixWriter(rows, objects).Write(writer, 0, 0, size);
    }
    for (const nlohmann::json& value : bounds)
        writer.WriteFloat(value.get<float>());
    // A chain of splits: inner node 2i tests split i, its first child is the leaf of cell i (2i + 1), its second
    // the next split (2i + 2) or, after the last split, the leaf of the last cell.
    for (uint32_t split = 0; split < splits.size(); ++split)
    {
        // A 0 bit marks an inner node and a 1 bit a leaf followed by its cell; the split value is
        // stored negated. Splits [10, 20] write node 0 (10, children 1 and 2), leaf cell 0, node 2
        // (20, children 3 and 4), leaf cell 1, then the final leaf, cell 2.
        writer.Write(0, 1);
        writer.Write(2 * split + 1, 32);
        writer.Write(2 * split + 2, 32);
        writer.Write(static_cast<uint32_t>(axis), 2);
        writer.WriteFloat(-splits[split].get<float>());
        writer.Write(1, 1);
        writer.Write(split, 32);
    }
    writer.Write(1, 1);
    writer.Write(cells - 1, 32);
    // The unused high bits of the last byte stay zero.
    out = std::move(writer.Bytes());
    return true;
}
