#pragma once

// Decides, for every reference a remap pass visits, which instance ID the reference should hold.
class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() = default;
    // metaFlags: the OR of the meta flags of the reference and of every enclosing field.
    virtual int GenerateID(int instanceID, int metaFlags) = 0;
};
