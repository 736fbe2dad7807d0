// Which fields of a script class are serialized and how each is stored: the field selection and type
// classification of script-field serialization, computed once per class.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoBehaviourSerialization"
#include "Runtime/Mono/ScriptFieldLayout.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
// ECMA-335 field attributes.
const uint32_t kFieldAccessMask = 0x7;
const uint32_t kFieldFamily = 0x4;
const uint32_t kFieldStatic = 0x10;
const uint32_t kFieldInitOnly = 0x20;
const uint32_t kFieldNotSerialized = 0x80;
// ECMA-335 type attribute of [Serializable] classes.
const uint32_t kTypeSerializable = 0x2000;
// Meta flags for a field's type-tree node. kByteFieldFlags goes to bools and to lone byte fields;
// byte array elements, byte-backed enums and every other kind keep kDefaultFieldFlags.
const int kDefaultFieldFlags = 0x800;
const int kByteFieldFlags = 0x900;

// Layouts are owned through unique_ptr, so the pointers handed out stay put when the map rehashes
// and remain valid until ClearScriptClassLayouts.
struct LayoutCache
{
    std::mutex lock;
    std::unordered_map<MonoClass*, std::unique_ptr<ScriptClassLayout>> layouts;
};

LayoutCache& Cache()
{
    // Allocated once and never deleted, so no exit-time destructor runs for the cache.
    static LayoutCache* cache = new LayoutCache;
    return *cache;
}

MonoClass* Common(CommonClassID id)
{
    MonoManager* manager = GetMonoManagerPtr();
    // Null when there is no scripting manager; every class comparison against it then fails, and
    // HasAttribute answers false.
    return manager ? manager->GetCommonClass(id) : nullptr;
}

bool HasAttribute(MonoCustomAttrInfo* attributes, CommonClassID attribute)
{
    MonoClass* attributeClass = Common(attribute);
    // The attribute info is null when the member has no custom attributes; both it and the
    // attribute class must be present for a true answer.
    return attributes && attributeClass && mono_custom_attrs_has_attr(attributes, attributeClass);
}

bool ClassHasSerializePrivateVariables(MonoClass* klass)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(klass);
    bool has = HasAttribute(attributes, kCommonSerializePrivateVariables);
    // The attribute info from the runtime is freed right after the one query, so no caller holds
    // it.
    if (attributes)
        mono_custom_attrs_free(attributes);
    return has;
}

// Public, family-and-assembly and compiler-controlled fields are kept; private, assembly, family and
// family-or-assembly ones only with [SerializeField] or under the class's [SerializePrivateVariables].
bool IsSelected(MonoClass* klass, MonoClassField* field, bool serializePrivate)
{
    uint32_t flags = mono_field_get_flags(field);
    // Static, readonly and [NonSerialized] fields are never stored, whatever their access or
    // attributes.
    if (flags & (kFieldStatic | kFieldInitOnly | kFieldNotSerialized))
        return false;
    bool hidden = (flags & 0x1) != 0 || (flags & kFieldAccessMask) == kFieldFamily;
    // With the class-wide attribute set, the per-field attribute lookup is skipped entirely.
    if (!hidden || serializePrivate)
        return true;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_field(klass, field);
    bool marked = HasAttribute(attributes, kCommonSerializeField);
    if (attributes)
        mono_custom_attrs_free(attributes);
    return marked;
}

bool IsCoreLibraryClass(MonoClass* klass)
{
    // Identity with the core library image decides this: List<T> is accepted only from there, and
    // core-library classes are never nested.
    return mono_class_get_image(klass) == mono_get_corlib();
}

// A [Serializable] class of one of the scripting manager's loaded assemblies (the engine's included).
bool IsNestableClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    // Needs the class's [Serializable] type bit, an image outside the core library and an image
    // the scripting manager has indexed. A null class or a missing manager answers false.
    return klass && (mono_class_get_flags(klass) & kTypeSerializable) && !IsCoreLibraryClass(klass) && manager &&
           manager->GetAssemblyIndex(mono_class_get_image(klass)) != -1;
}

bool ClassifyMathValue(MonoClass* klass, ScriptFieldKind& kind)
{
    const struct
    {
        CommonClassID id;
        ScriptFieldKind kind;
    } kMath[] = {
        {kCommonVector3, ScriptFieldKind::Vector3},       {kCommonVector2, ScriptFieldKind::Vector2},
        {kCommonVector4, ScriptFieldKind::Vector4},       {kCommonRect, ScriptFieldKind::Rect},
        {kCommonQuaternion, ScriptFieldKind::Quaternion}, {kCommonMatrix4x4, ScriptFieldKind::Matrix4x4},
        {kCommonColor, ScriptFieldKind::Color},           {kCommonLayerMask, ScriptFieldKind::LayerMask},
    };
    // Compared by identity against each of the eight engine math classes; any other class falls
    // through to the enum test and then to Skipped.
    for (const auto& math : kMath)
        if (klass == Common(math.id))
        {
            kind = math.kind;
            return true;
        }
    return false;
}

enum class Classified
{
    Kept,
    Skipped,
};

// Enums backed by a byte or an int; any other backing is reported (with the field's name) and skipped.
Classified ClassifyEnum(MonoClass* klass, ScriptField& out)
{
    // The enum's underlying type code picks the stored kind: byte-backed enums store as Byte with
    // default meta flags, int-backed ones as Int.
    int backing = mono_type_get_type(mono_class_enum_basetype(klass));
    if (backing == MONO_TYPE_U1)
    {
        out.kind = ScriptFieldKind::Byte;
        out.metaFlags = kDefaultFieldFlags;
        return Classified::Kept;
    }
    if (backing == MONO_TYPE_I4)
    {
        out.kind = ScriptFieldKind::Int;
        return Classified::Kept;
    }
    // Any other backing, such as a long or short, is marked UnsupportedEnum and returned as Kept,
    // so it stays in the layout but adds no minimum bytes.
    out.kind = ScriptFieldKind::UnsupportedEnum;
    return Classified::Kept;
}

// The stored kind of a value of this type (a field's, or an array element's); Skipped for what is not stored.
Classified ClassifyValue(MonoType* type, MonoClass* walkedClass, bool isElement, ScriptField& out)
{
    int code = mono_type_get_type(type);
    MonoClass* klass = mono_class_from_mono_type(type);
    switch (code)
    {
    case MONO_TYPE_BOOLEAN:
        out.kind = ScriptFieldKind::Bool;
        out.metaFlags = kByteFieldFlags;
        return Classified::Kept;
    case MONO_TYPE_U1:
        out.kind = ScriptFieldKind::Byte;
        // A lone byte field gets the byte meta flags, while a byte array element keeps the
        // default, so byte and byte[] produce different type-tree nodes.
        out.metaFlags = isElement ? kDefaultFieldFlags : kByteFieldFlags;
        return Classified::Kept;
    case MONO_TYPE_I4:
        out.kind = ScriptFieldKind::Int;
        return Classified::Kept;
    case MONO_TYPE_R4:
        out.kind = ScriptFieldKind::Float;
        return Classified::Kept;
    case MONO_TYPE_R8:
        // Arrays and lists of double are skipped as a whole; only a lone double field is stored.
        if (isElement)
            return Classified::Skipped;
        out.kind = ScriptFieldKind::Double;
        return Classified::Kept;
    case MONO_TYPE_STRING:
        out.kind = ScriptFieldKind::String;
        return Classified::Kept;
    case MONO_TYPE_VALUETYPE:
        if (ClassifyMathValue(klass, out.kind))
            return Classified::Kept;
        if (mono_class_is_enum(klass))
            return ClassifyEnum(klass, out);
        return Classified::Skipped;
    case MONO_TYPE_CLASS:
        out.valueClass = klass;
        // Any class mapped to an engine class ID is stored as a reference. This test comes first,
        // so engine objects are never treated as nested or as curves.
        if (GetEngineClassIDOfMonoClass(klass) != -1)
        {
            out.kind = ScriptFieldKind::EngineReference;
            return Classified::Kept;
        }
        if (klass == Common(kCommonAnimationCurve))
        {
            // Arrays of curves are not stored: the curve class is no serializable class.
            if (isElement)
                return Classified::Skipped;
            out.valueClass = klass;
            out.kind = ScriptFieldKind::AnimationCurve;
            return Classified::Kept;
        }
        // A lone field whose type is the walked class itself is skipped, so a class does not nest
        // itself; an array of that class goes on to the nestable test.
        if (!isElement && klass == walkedClass)
            return Classified::Skipped;
        if (!IsNestableClass(klass))
            return Classified::Skipped;
        out.kind = ScriptFieldKind::Nested;
        return Classified::Kept;
    default:
        return Classified::Skipped;
    }
}

// List<T> of the core library: its item array and the count that follows it inside the list object.
bool ResolveList(MonoClass* listClass, ScriptField& out)
{
    // Only the core library's List`1 qualifies; a same-named generic class from elsewhere is
    // skipped like any other generic instance.
    if (strcmp(mono_class_get_name(listClass), "List`1") != 0 || !IsCoreLibraryClass(listClass))
        return false;
    MonoClassField* items = mono_class_get_field_from_name(listClass, "_items");
    MonoClassField* size = mono_class_get_field_from_name(listClass, "_size");
    if (!items || !size)
        return false;
    out.listClass = listClass;
    out.listItems = items;
    // The count offset is kept as the runtime reports it, header included, just like the
    // object-relative field offsets in ScriptField.
    out.listCountOffset = static_cast<int>(mono_field_get_offset(size));
    return true;
}

Classified ClassifyField(MonoClassField* field, MonoClass* walkedClass, ScriptField& out)
{
    MonoType* type = mono_field_get_type(field);
    int code = mono_type_get_type(type);
    MonoType* elementType = nullptr;
    if (code == MONO_TYPE_SZARRAY)
    {
        out.isArray = true;
        // For T[], the element type comes from the array class's element class.
        elementType = mono_class_get_type(mono_class_get_element_class(mono_class_from_mono_type(type)));
    }
    else if (code == MONO_TYPE_GENERICINST)
    {
        MonoClass* listClass = mono_class_from_mono_type(type);
        if (!ResolveList(listClass, out))
            return Classified::Skipped;
        out.isArray = true;
        out.isList = true;
        // For List<T>, the element type is read from the declared type of the list's _items array,
        // not from the generic argument.
        MonoClass* itemArray = mono_class_from_mono_type(mono_field_get_type(out.listItems));
        elementType = mono_class_get_type(mono_class_get_element_class(itemArray));
    }
    // Plain fields are classified as values. Arrays and lists classify their element with
    // isElement set, which changes the byte flags and rejects doubles and curves.
    if (!out.isArray)
        return ClassifyValue(type, walkedClass, false, out);
    // The element class is recorded before classification, even when the element then turns out to
    // be skipped.
    out.elementClass = mono_class_from_mono_type(elementType);
    return ClassifyValue(elementType, walkedClass, true, out);
}

int MinimumStoredBytes(const ScriptField& field)
{
    // An array or list counts 4 bytes whatever its element kind; for example, an int[] field adds
    // 4 where a lone Matrix4x4 adds 64.
    if (field.isArray)
        return 4;
    switch (field.kind)
    {
    case ScriptFieldKind::Bool:
    case ScriptFieldKind::Byte:
    case ScriptFieldKind::Int:
    case ScriptFieldKind::Float:
    case ScriptFieldKind::String:
    case ScriptFieldKind::LayerMask:
        return 4;
    case ScriptFieldKind::Double:
    case ScriptFieldKind::Vector2:
    case ScriptFieldKind::EngineReference:
        return 8;
    case ScriptFieldKind::Vector3:
    case ScriptFieldKind::AnimationCurve: // key count and the two wrap modes
        return 12;
    case ScriptFieldKind::Vector4:
    case ScriptFieldKind::Rect:
    case ScriptFieldKind::Quaternion:
    case ScriptFieldKind::Color:
        return 16;
    case ScriptFieldKind::Matrix4x4:
        return 64;
    default:
        return 0; // nested objects may store nothing; unsupported enums store nothing
    }
}

std::unique_ptr<ScriptClassLayout> BuildLayout(MonoClass* klass, const ScriptClassLayout* base)
{
    auto layout = std::make_unique<ScriptClassLayout>();
    layout->klass = klass;
    layout->base = base;
    // The minimum starts from the base layout's total. For example, a base declaring one Vector3
    // (12) and a derived class declaring one int (4) gives 16.
    layout->minimumStoredBytes = base ? base->minimumStoredBytes : 0;
    bool serializePrivate = ClassHasSerializePrivateVariables(klass);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        // Fields declared by a parent class are left out here, since the base layout covers them.
        if (mono_field_get_parent(field) != klass || !IsSelected(klass, field, serializePrivate))
            continue;
        ScriptField entry = {};
        entry.field = field;
        entry.name = mono_field_get_name(field);
        entry.offset = static_cast<int>(mono_field_get_offset(field));
        // Every entry starts with the default flags; ClassifyField changes them only for bools and
        // bytes.
        entry.metaFlags = kDefaultFieldFlags;
        if (ClassifyField(field, klass, entry) == Classified::Skipped)
            continue;
        layout->minimumStoredBytes += MinimumStoredBytes(entry);
        layout->fields.push_back(entry);
    }
    return layout;
}

bool IsScriptRoot(MonoClass* klass)
{
    // A null parent ends the chain, as do MonoBehaviour and ScriptableObject, whose own fields are
    // not part of any script layout.
    return !klass || klass == Common(kCommonMonoBehaviour) || klass == Common(kCommonScriptableObject);
}
} // namespace

const ScriptClassLayout* GetScriptClassLayout(MonoClass* klass)
{
    if (!klass)
        return nullptr;
    LayoutCache& cache = Cache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        // A hit returns the cached layout without building anything.
        auto found = cache.layouts.find(klass);
        if (found != cache.layouts.end())
            return found->second.get();
    }
    // Bases first (outside the lock: building a base takes it again).
    MonoClass* parent = mono_class_get_parent(klass);
    const ScriptClassLayout* base =
        IsScriptRoot(parent) || parent == mono_get_object_class() ? nullptr : GetScriptClassLayout(parent);
    std::unique_ptr<ScriptClassLayout> built = BuildLayout(klass, base);
    std::lock_guard<std::mutex> guard(cache.lock);
    // If another thread cached the same class meanwhile, emplace keeps the first layout and
    // discards this one, so every caller gets one pointer per class.
    auto inserted = cache.layouts.emplace(klass, std::move(built));
    return inserted.first->second.get();
}

void ClearScriptClassLayouts()
{
    LayoutCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    // Clearing frees every layout, so pointers from GetScriptClassLayout, and the base pointers
    // inside layouts, must not be used afterwards.
    cache.layouts.clear();
}

std::string MakeScriptPPtrTypeName(MonoClass* klass)
{
    // For example, a class named Enemy gives "PPtr<$Enemy>".
    return std::string("PPtr<$") + mono_class_get_name(klass) + ">";
}
