#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Bits least significant first, as the decoder reads them.
class VisibilityBitWriter
{
public:
    void Write(uint32_t value, int count);
    void WriteFloat(float value);
    std::vector<uint8_t>& Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Bit = 0;
};

// Writes a level's visibility data in the bit-packed form the scene decodes, from a description:
//   { "bounds": [minX, minY, minZ, maxX, maxY, maxZ],
//     "axis": 0, "splits": [s0, s1, ...],  // cells along the axis: cell 0 up to s0, cell 1 up to s1, ... the last
//                                          // beyond the last split
//     "objects": n,                        // static objects 0 .. n - 1 (the scene's list of static renderers)
//     "visible": [[objects seen from cell 0], [from cell 1], ...] }
// Regions for moving objects are not written (every moving object counts as visible). False with a message for
// a bad description.
bool EncodeVisibilityData(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);
