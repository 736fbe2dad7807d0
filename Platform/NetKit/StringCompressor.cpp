/*
 * Builds a fixed Huffman tree over all 256 byte values once, from constant weights, and uses it to
 * turn text into bits and back. The constructor merges the two lightest nodes until one remains.
 * AssignCodes walks the tree to give each byte its code, Encode writes those codes most
 * significant bit first, and Decode walks the same tree bit by bit. Sender and receiver agree only
 * because the weights and the tie order never vary.
 */
#include "Platform/NetKit/StringCompressor.h"

#include <cstring>
#include <queue>

#include "Platform/NetKit/BitStream.h"

namespace
{
// Relative weights of the bytes in ordinary text; the code is part of the wire format, so these never change.
int SymbolWeight(int symbol)
{
    static const int kLetterWeights[26] = {65, 12, 22, 34, 100, 18, 16, 49, 57, 2,  6, 32, 19,
                                           57, 60, 15, 1,  48,  51, 75, 22, 8,  19, 2, 16, 1};
    if (symbol == ' ')
        return 180;
    if (symbol >= 'a' && symbol <= 'z')
        return kLetterWeights[symbol - 'a'];
    // A capital weighs a quarter of its lowercase weight plus one, so a weight of 40 gives 11 and
    // no capital drops to 0.
    if (symbol >= 'A' && symbol <= 'Z')
        return kLetterWeights[symbol - 'A'] / 4 + 1;
    if (symbol >= '0' && symbol <= '9')
        return 10;
    // strchr also matches the terminating NUL, so byte 0 is excluded before the lookup.
    if (symbol != 0 && strchr(".,_-:/'\"()", symbol))
        return 8;
    if (symbol > ' ' && symbol < 127)
        return 3;
    return 1;
}

struct QueueEntry
{
    int weight;
    int order; // ties are broken by creation order, so every build yields the same code
    int node;
    bool operator>(const QueueEntry& other) const
    {
        return weight != other.weight ? weight > other.weight : order > other.order;
    }
};
} // namespace

const StringCompressor& StringCompressor::Instance()
{
    static const StringCompressor instance;
    return instance;
}

StringCompressor::StringCompressor()
{
    std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<QueueEntry>> queue;
    // 256 leaves plus 255 merges make 511 nodes.
    m_Nodes.reserve(511);
    for (int symbol = 0; symbol < 256; ++symbol)
    {
        Node leaf;
        leaf.symbol = static_cast<uint8_t>(symbol);
        m_Nodes.push_back(leaf);
        // Leaves take their symbol as their order and merged nodes take 256 upward, so entries of
        // equal weight are popped in the same sequence on every build.
        queue.push({SymbolWeight(symbol), symbol, symbol});
    }
    int order = 256;
    while (queue.size() > 1)
    {
        QueueEntry first = queue.top();
        queue.pop();
        QueueEntry second = queue.top();
        queue.pop();
        Node parent;
        parent.child[0] = first.node;
        parent.child[1] = second.node;
        m_Nodes.push_back(parent);
        queue.push({first.weight + second.weight, order++, static_cast<int>(m_Nodes.size()) - 1});
    }
    // The one entry left in the queue is the root, which is also the last node appended.
    m_Root = queue.top().node;
    AssignCodes(m_Root, 0, 0);
}

void StringCompressor::AssignCodes(int node, uint32_t bits, int length)
{
    const Node& entry = m_Nodes[static_cast<size_t>(node)];
    if (entry.child[0] < 0)
    {
        m_Codes[entry.symbol].bits = bits;
        m_Codes[entry.symbol].length = length;
        return;
    }
    // The left child adds a 0 bit and the right child a 1, one bit per level of depth.
    AssignCodes(entry.child[0], bits << 1, length + 1);
    AssignCodes(entry.child[1], (bits << 1) | 1u, length + 1);
}

void StringCompressor::Encode(const std::string& text, size_t count, BitStream& output) const
{
    for (size_t i = 0; i < count; ++i)
    {
        const Code& code = m_Codes[static_cast<uint8_t>(text[i])];
        for (int bit = code.length - 1; bit >= 0; --bit)
            output.Write(((code.bits >> bit) & 1u) != 0);
    }
}

bool StringCompressor::Decode(BitStream& input, size_t count, std::string& text) const
{
    size_t start = input.GetReadOffset();
    std::string decoded;
    decoded.reserve(count);
    while (decoded.size() < count)
    {
        int node = m_Root;
        while (m_Nodes[static_cast<size_t>(node)].child[0] >= 0)
        {
            bool bit;
            if (!input.Read(bit))
            {
                // Running out of bits restores the read position and drops the partial result, so
                // the caller keeps its place and its text.
                input.SetReadOffset(start);
                return false;
            }
            node = m_Nodes[static_cast<size_t>(node)].child[bit ? 1 : 0];
        }
        decoded.push_back(static_cast<char>(m_Nodes[static_cast<size_t>(node)].symbol));
    }
    text.swap(decoded);
    return true;
}
