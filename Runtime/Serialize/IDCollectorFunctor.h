#pragma once
#include <set>
#include <vector>

#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// Gathers the IDs of objects reachable through strong references, each object once. Loads objects from their
// files when needed; references to objects that cannot be loaded are ignored. The walk keeps its own stack, so
// chains of any length (a hierarchy tens of thousands deep) are followed.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int>& ids) : m_IDs(ids) {}
    // Records a strongly referenced object that was not seen yet; CollectPending visits its references.
    int GenerateID(int instanceID, int metaFlags) override;
    // Visits the references of every recorded object, and of those they lead to, until none is left.
    void CollectPending();

private:
    std::set<int>& m_IDs;
    std::vector<int> m_Pending;
};

// Adds to ids the object's own ID and those of every object reachable from it through strong references.
void CollectPPtrs(Object& object, std::set<int>& ids);
