/*
 * Resets tree and fills it by running the object's own transfer routine through a
 * TypeTreeTransfer, using the registered instance size so fields inside the object get byte
 * offsets.
 */
#include "Runtime/Serialize/TypeTreeUtility.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void GenerateTypeTree(Object& object, TypeTree& tree, int options)
{
    tree = TypeTree();
    tree.m_Children.clear();
    const RTTI* rtti = ClassIDToRTTI(object.GetClassID());
    // An unregistered class gives size 0, so no field gets a byte offset.
    int size = rtti ? rtti->size : 0;
    TypeTreeTransfer transfer(tree, options, &object, size);
    object.VirtualRedirectTransfer(transfer);
}
