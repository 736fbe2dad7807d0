#pragma once

class Object;
class TypeTree;

// Describes a live object: resets tree to a fresh root and fills it with the object's fields ("Base", typed
// with the class name), with byte offsets inside the object's registered instance size.
void GenerateTypeTree(Object& object, TypeTree& tree, int options = 0);
