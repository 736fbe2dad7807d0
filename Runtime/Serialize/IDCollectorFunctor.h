#pragma once
#include <set>

#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// Gathers the IDs of objects reachable through strong references, depth first, each object once.
// Loads objects from their files when needed; references to objects that cannot be loaded are ignored.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int>& ids) : m_IDs(ids) {}
    int GenerateID(int instanceID, int metaFlags) override;

private:
    std::set<int>& m_IDs;
};

// Adds to ids the object's own ID and those of every object reachable from it through strong references.
void CollectPPtrs(Object& object, std::set<int>& ids);
