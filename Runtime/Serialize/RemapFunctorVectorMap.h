#pragma once
#include <utility>
#include <vector>

#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// Rewrites references through a sorted table of (old ID, new ID) pairs (cloning uses it to point the copies
// at each other). Options: 0x4 clears references flagged kClearOnRemapMask; 0x1 clears references to objects
// the persistent manager has no file for.
class RemapFunctorVectorMap : public GenerateIDFunctor
{
public:
    typedef std::vector<std::pair<int, int>> Map;

    // map must be sorted by old ID.
    RemapFunctorVectorMap(const Map& map, int options) : m_Map(map), m_Options(options) {}
    int GenerateID(int instanceID, int metaFlags) override;

private:
    const Map& m_Map;
    int m_Options;
};

// Rewrites every reference of the object through map (sorted by old ID).
void RemapPPtrsInObject(Object& object, const RemapFunctorVectorMap::Map& map, int options);
