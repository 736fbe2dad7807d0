#pragma once
#include <string>
#include <vector>

#include "Runtime/Mono/MonoTypes.h"

typedef struct _MonoClassField MonoClassField;

// How one serialized field of a script class is stored.
enum class ScriptFieldKind : unsigned char
{
    Bool, // one byte then alignment, meta flags 0x900; read as 0 or 1
    Byte, // byte or byte-backed enum: one byte then alignment
    Int,  // int or int-backed enum
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Rect,
    Quaternion,
    Matrix4x4,
    Color,
    LayerMask,
    EngineReference, // an engine object or a script component / scriptable object
    Nested,          // a [Serializable] class of a loaded script assembly
    AnimationCurve,  // the engine curve behind a managed AnimationCurve
    UnsupportedEnum, // reported each time a walk meets it, then skipped
};

// One field the walk visits, in declaration order. Arrays and List<T> store their elements as elementKind.
struct ScriptField
{
    MonoClassField* field;
    const char* name;
    int offset;           // of the field inside the object (including the object header)
    ScriptFieldKind kind; // the element kind for arrays and lists
    bool isArray;
    bool isList;
    int metaFlags;             // of the field's own type-tree node
    MonoClass* valueClass;     // references: the declared class; nested objects: their class
    MonoClass* elementClass;   // arrays and lists: the element class
    MonoClass* listClass;      // lists: the List<T> class
    MonoClassField* listItems; // lists: the item-array field
    int listCountOffset;       // lists: offset of the count inside the list object
};

// The fields a class itself declares (not its bases'), cached per class for the whole run. Built on first use
// on whichever thread asks (the loading thread reads script components too); immutable afterwards.
struct ScriptClassLayout
{
    MonoClass* klass;
    // The next class up whose fields come first; null when the parent is MonoBehaviour, ScriptableObject or none.
    const ScriptClassLayout* base;
    std::vector<ScriptField> fields;
    // Least number of bytes one stored object of the class takes (bounds element counts read from files).
    int minimumStoredBytes;
};

// Null for a null class.
const ScriptClassLayout* GetScriptClassLayout(MonoClass* klass);
// Drops every cached layout (the classes they describe go away with an assembly reload).
void ClearScriptClassLayouts();

// "PPtr<$" + class name (without namespace) + ">".
std::string MakeScriptPPtrTypeName(MonoClass* klass);
