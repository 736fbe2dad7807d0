#pragma once
#include <map>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// Maps resource paths (lower case) to objects, for the scripts' resource lookups. A global settings manager
// in slot 14 of the manager table, read from "mainData".
class ResourceManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(ResourceManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(ResourceManager)
    ResourceManager(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode) {}

    // Equal keys are kept, in the order they were read.
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    // Unused-asset collection marks the manager without following its references.
    bool SkipReferenceTracking() const override { return true; }

    // The entries whose key equals the lower-cased path, in container order; empty when none.
    Range GetPathRange(const std::string& path) const;
    const Container& GetContainer() const { return m_Container; }
    // For the data builder and tests: keys are stored as given, so give them in lower case.
    void AddResource(const std::string& path, PPtr<Object> object) { m_Container.insert(std::make_pair(path, object)); }

private:
    Container m_Container;
};
