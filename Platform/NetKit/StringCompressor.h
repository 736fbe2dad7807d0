#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BitStream;

// A fixed Huffman code over bytes, weighted for English text, that makes the kit's compressed strings. Built
// once on first use; immutable afterwards, so any thread may use it.
class StringCompressor
{
public:
    static const StringCompressor& Instance();

    // Appends the codes of the bytes, in order.
    void Encode(const std::string& text, size_t count, BitStream& output) const;
    // Decodes count bytes; false (text untouched) when the bits run out first.
    bool Decode(BitStream& input, size_t count, std::string& text) const;

private:
    StringCompressor();

    struct Code
    {
        uint32_t bits = 0; // the code in the low `length` bits, first bit most significant
        int length = 0;
    };
    struct Node
    {
        int child[2] = {-1, -1}; // both -1 for a leaf
        uint8_t symbol = 0;
    };

    void AssignCodes(int node, uint32_t bits, int length);

    Code m_Codes[256];
    std::vector<Node> m_Nodes;
    int m_Root = -1;
};
