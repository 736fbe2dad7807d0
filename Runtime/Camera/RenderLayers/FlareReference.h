#pragma once

class Flare;

// A stored reference to a flare asset ("PPtr<Flare>"). Flares are not in the class registry, so it is kept as an
// instance ID and resolved by the object's own type.
struct FlareReference
{
    typedef void IsPersistentReference;
    int instanceID = 0;

    int GetInstanceID() const { return instanceID; }
    void SetInstanceID(int id) { instanceID = id; }
    static const char* GetTypeString() { return "PPtr<Flare>"; }
    // The flare, or null when there is none.
    Flare* Resolve() const;
};
