#pragma once
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

// A manager's serialized form is written and read through its transfer entry points, as the data files do
// (WriteObject, ReadObject).

inline std::string TypeTreeListing(Object& object)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &object, 0);
    object.VirtualRedirectTransfer(transfer);
    return tree.DebugPrint();
}
