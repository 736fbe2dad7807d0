// The per-kind transfer of script fields: what each field kind stores in type trees and binary data, how read
// values reach the managed object, and which references the remap visits.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoBehaviourSerialization"
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/ScriptFieldLayout.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Nested objects reach depth 8 at most: a class walked deeper ends at its first field that would nest again.
const int kMaximumNestingDepth = 7;
// Meta flag pushed around the nested and array parts of a remap walk, and also passed with each
// single reference that is remapped.
const int kNestedMetaFlags = 0x800;

// True only for the reading transfer; it selects read-side code at compile time.
template <class T> constexpr bool kIsRead = T::IsReading();

// Raw address of the field inside the managed object, taken from its stored byte offset.
char* FieldAddress(MonoObject* instance, const ScriptField& field)
{
    return reinterpret_cast<char*>(instance) + field.offset;
}

MonoObject* LoadReference(MonoObject* instance, int offset)
{
    return *reinterpret_cast<MonoObject**>(reinterpret_cast<char*>(instance) + offset);
}

// Reference stores go through the runtime's write barrier so the garbage collector sees the new
// reference; a plain pointer write would bypass it.
void StoreReference(MonoObject* instance, int offset, void* value)
{
    mono_gc_wbarrier_set_field(instance, reinterpret_cast<char*>(instance) + offset, static_cast<MonoObject*>(value));
}

// Whether the value just read lies inside the object's data; a damaged object zero-fills what it cannot read,
// and such values must not replace what the field holds.
template <class T> bool ReadSucceeded(T& transfer)
{
    if constexpr (kIsRead<T>)
        return !transfer.GetCachedReader().IsOutOfBounds();
    else
        return true;
}

// A new object of the class whose parameterless constructor has run (an exception it throws is logged).
MonoObject* NewConstructedObject(MonoClass* klass)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object)
        CallDefaultConstructor(object);
    return object;
}

// The object a reference field points to, made and stored when the field is null; null without a container.
MonoObject* GetOrCreateFieldObject(MonoObject* container, int offset, MonoClass* klass)
{
    if (!container)
        return nullptr;
    MonoObject* held = LoadReference(container, offset);
    if (!held)
    {
        held = NewConstructedObject(klass);
        // The new object is written back, so later walks of the same field reuse it.
        StoreReference(container, offset, held);
    }
    return held;
}

// The wrapper of a stored reference, null when the object is gone or is not of the field's class (data written
// for an older version of the script).
MonoObject* ResolveReference(int instanceID, MonoClass* declaredClass, int transferFlags, const char* fieldName)
{
    // An instance ID of 0 gives null without a lookup.
    if (instanceID == 0)
        return nullptr;
    MonoObject* wrapper = InstanceIDToManagedWrapper(instanceID, (transferFlags & kThreadedSerialization) != 0);
    // A wrapper that is not found comes back as null without a warning; only a wrapper of the
    // wrong class is reported.
    if (wrapper && !mono_object_isinst(wrapper, declaredClass))
    {
        WarningString(Format("The object stored in the script field '%s' is not a %s; the field is left empty",
                             fieldName, mono_class_get_name(declaredClass)));
        return nullptr;
    }
    return wrapper;
}

// ---- Value kinds, transferred in place ----

template <class Value, class T> void TransferValueInPlace(MonoObject* instance, const ScriptField& field, T& transfer)
{
    // Plain values hold no references, so the remap walk skips them.
    if constexpr (T::IsRemapPPtrTransfer())
        return;
    else if constexpr (T::IsBuildingTypeTree())
    {
        // Type-tree building needs only the name and the type, so a default-constructed local is
        // passed and the object is never touched.
        Value value{};
        transfer.Transfer(value, field.name, field.metaFlags);
    }
    else
    {
        Value& stored = *reinterpret_cast<Value*>(FieldAddress(instance, field));
        // Writing and reading both go through a copy: writing sends the stored value, and reading
        // overwrites the copy, which reaches the field only if the read stayed in bounds.
        Value value = stored;
        transfer.Transfer(value, field.name, field.metaFlags);
        if (ReadSucceeded(transfer))
            stored = value;
    }
}

template <class T> void TransferByte(MonoObject* instance, const ScriptField& field, T& transfer)
{
    if constexpr (T::IsRemapPPtrTransfer())
        return;
    else
    {
        TransferValueInPlace<unsigned char>(instance, field, transfer);
        // Each single byte is followed by alignment in every kind except remap, so the layout of
        // the written data matches what is read.
        transfer.Align();
        // A managed bool must hold 0 or 1, whatever byte the data held.
        if constexpr (kIsRead<T>)
            if (field.kind == ScriptFieldKind::Bool)
            {
                unsigned char& stored = *reinterpret_cast<unsigned char*>(FieldAddress(instance, field));
                stored = stored != 0 ? 1 : 0;
            }
    }
}

template <class T> void TransferString(MonoObject* instance, const ScriptField& field, T& transfer)
{
    if constexpr (T::IsRemapPPtrTransfer())
        return;
    else
    {
        // The text passes through an engine string: it is filled from the managed string when
        // writing, or read into and turned into a new managed string when reading.
        std::string text;
        if constexpr (T::IsWriting())
            text = MonoStringToStdString(reinterpret_cast<MonoString*>(LoadReference(instance, field.offset)));
        transfer.Transfer(text, field.name, field.metaFlags);
        if constexpr (kIsRead<T>)
            if (ReadSucceeded(transfer))
                StoreReference(instance, field.offset, MonoStringFromStdString(text));
    }
}

template <class T> void TransferEngineReference(MonoObject* instance, const ScriptField& field, T& transfer)
{
    // Writing and remapping work on the instance ID of the wrapper held in the field; with no
    // instance, as in the type-tree walk, the ID stays 0.
    int instanceID = 0;
    if (instance)
        instanceID = WrapperToInstanceID(LoadReference(instance, field.offset));
    if constexpr (T::IsBuildingTypeTree())
        transfer.TransferPPtr(&instanceID, field.name, MakeScriptPPtrTypeName(field.valueClass).c_str(),
                              field.metaFlags);
    else if constexpr (T::IsWriting())
        transfer.TransferPPtr(instanceID);
    else if constexpr (kIsRead<T>)
    {
        int read = transfer.TransferPPtr();
        if (ReadSucceeded(transfer))
            StoreReference(instance, field.offset,
                           ResolveReference(read, field.valueClass, transfer.GetFlags(), field.name));
    }
    else
    {
        // The remap may replace the ID. The field is rewritten only when the transfer asks for
        // write-back, and an ID whose object is not of the field's class leaves the field null.
        int remapped = transfer.TransferPPtr(instanceID, kNestedMetaFlags);
        if (transfer.ShouldWriteBack())
            StoreReference(instance, field.offset,
                           ResolveReference(remapped, field.valueClass, transfer.GetFlags(), field.name));
    }
}

// The engine curve behind the field's managed curve (made with its constructor when the field is null); null
// without a container.
AnimationCurve* GetOrCreateFieldAnimationCurve(MonoObject* instance, const ScriptField& field)
{
    MonoObject* curve = GetOrCreateFieldObject(instance, field.offset, field.valueClass);
    return curve ? static_cast<AnimationCurve*>(NativeRecordField(curve)) : nullptr;
}

template <class T> void TransferAnimationCurveField(MonoObject* instance, const ScriptField& field, T& transfer)
{
    // Runs in every kind, so a null curve field gets a new managed curve even in walks that only
    // write or remap.
    AnimationCurve* curve = GetOrCreateFieldAnimationCurve(instance, field);
    if constexpr (T::IsRemapPPtrTransfer())
        return; // a curve holds no references
    else if constexpr (kIsRead<T>)
    {
        // Read aside so that damaged data leaves the curve as it was.
        AnimationCurve read;
        transfer.Transfer(read, field.name, field.metaFlags);
        if (curve && ReadSucceeded(transfer))
            *curve = read;
    }
    else
    {
        AnimationCurve empty; // the type tree's walk has no container
        transfer.Transfer(curve ? *curve : empty, field.name, field.metaFlags);
    }
}

template <class T> void TransferNested(MonoObject* instance, const ScriptField& field, int depth, T& transfer)
{
    // As with curves, a null nested field gets a new constructed object in every kind, so writing
    // an unset nested field writes that object's default values.
    MonoObject* nested = GetOrCreateFieldObject(instance, field.offset, field.valueClass);
    const ScriptClassLayout* layout = GetScriptClassLayout(field.valueClass);
    if constexpr (T::IsBuildingTypeTree())
    {
        // In the type tree the nested class becomes a child node with the field's name, using the
        // class name as its type.
        transfer.BeginTransfer(field.name, mono_class_get_name(field.valueClass), nullptr, field.metaFlags);
        TransferScriptObject(nested, *layout, depth + 1, transfer);
        transfer.EndTransfer();
    }
    else if constexpr (T::IsRemapPPtrTransfer())
    {
        // The remap brackets the nested fields with the nested meta flag; binary reads and writes
        // walk the fields inline, with no frame.
        transfer.PushMetaFlag(kNestedMetaFlags);
        TransferScriptObject(nested, *layout, depth + 1, transfer);
        transfer.PopMetaFlag();
    }
    else
        TransferScriptObject(nested, *layout, depth + 1, transfer);
}

// ---- Arrays and lists ----

// Where an array field's elements live: the field's own array, or a list's item array and count.
struct ArrayHolder
{
    MonoObject* container; // holds the array: the walked object, or the list
    // Byte offset of the array reference inside container.
    int arrayOffset;
    MonoObject* list; // null for a plain array
    // Byte offset of the list's element count; used only when list is set.
    int countOffset;

    MonoArray* GetArray() const
    {
        return container ? reinterpret_cast<MonoArray*>(LoadReference(container, arrayOffset)) : nullptr;
    }
    int GetCount() const
    {
        // A list's count can be below its item array's length; a plain array's count is its
        // length, or 0 when it is null.
        if (list)
            return *reinterpret_cast<int*>(reinterpret_cast<char*>(list) + countOffset);
        return GetMonoArrayLengthOrZero(GetArray());
    }
    void SetArray(MonoArray* array, int count) const
    {
        StoreReference(container, arrayOffset, array);
        if (list)
            *reinterpret_cast<int*>(reinterpret_cast<char*>(list) + countOffset) = count;
    }
    // The array resized to count elements (the same one when its length already is count).
    MonoArray* Resize(MonoClass* elementClass, int count) const
    {
        MonoArray* array = GetArray();
        // Reuses the current array when its length equals count, which keeps its elements;
        // otherwise a new zeroed array of count elements replaces it, and the list count is set
        // either way.
        if (!array || GetMonoArrayLength(array) != count)
            array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
        SetArray(array, count);
        return array;
    }
};

// A null list field holds a new empty list afterwards, in every kind.
ArrayHolder HoldArray(MonoObject* instance, const ScriptField& field)
{
    ArrayHolder holder = {instance, field.offset, nullptr, 0};
    if (field.isList)
    {
        // The list is made with its constructor when null, and the array used from then on is the
        // list's item array, at the offset of its listItems field.
        holder.list = GetOrCreateFieldObject(instance, field.offset, field.listClass);
        holder.container = holder.list;
        holder.arrayOffset = static_cast<int>(mono_field_get_offset(field.listItems));
        holder.countOffset = field.listCountOffset;
    }
    return holder;
}

template <class Element> void CopyOutOfArray(const ArrayHolder& holder, std::vector<Element>& values)
{
    int count = holder.GetCount();
    MonoArray* array = holder.GetArray();
    // Clamped to the array's length: a list count of 5 over a 3-element array copies 3 elements.
    count = std::min(count, GetMonoArrayLengthOrZero(array));
    values.resize(static_cast<size_t>(count));
    if (count > 0)
        memcpy(values.data(), GetMonoArrayElements(array, sizeof(Element)), sizeof(Element) * values.size());
}

// Arrays of values and strings go through a temporary engine vector; reading always makes a new managed array.
template <class Element, class T>
void TransferValueArray(const ArrayHolder& holder, const ScriptField& field, T& transfer)
{
    if constexpr (T::IsRemapPPtrTransfer())
        return;
    else
    {
        std::vector<Element> values;
        if constexpr (T::IsWriting())
            CopyOutOfArray(holder, values);
        transfer.Transfer(values, field.name, field.metaFlags);
        if constexpr (kIsRead<T>)
        {
            if (!ReadSucceeded(transfer))
                return;
            // Bool arrays share the byte path, and each read byte becomes 0 or 1.
            if constexpr (std::is_same_v<Element, unsigned char>)
                if (field.kind == ScriptFieldKind::Bool)
                    for (Element& value : values)
                        value = value != 0 ? 1 : 0;
            int count = static_cast<int>(values.size());
            // A new array sized to what was read replaces the old one; for a list, the count is
            // set to the same number.
            MonoArray* array = mono_array_new(mono_domain_get(), field.elementClass, static_cast<uintptr_t>(count));
            if (count > 0)
                memcpy(GetMonoArrayElements(array, sizeof(Element)), values.data(), sizeof(Element) * values.size());
            holder.SetArray(array, count);
        }
    }
}

template <class T> void TransferStringArray(const ArrayHolder& holder, const ScriptField& field, T& transfer)
{
    if constexpr (T::IsRemapPPtrTransfer())
        return;
    else
    {
        std::vector<std::string> values;
        if constexpr (T::IsWriting())
        {
            MonoArray* array = holder.GetArray();
            // Only the first GetCount entries are written, clamped to the array's length.
            int count = std::min(holder.GetCount(), GetMonoArrayLengthOrZero(array));
            for (int i = 0; i < count; ++i)
                values.push_back(MonoStringToStdString(mono_array_get(array, MonoString*, i)));
        }
        transfer.Transfer(values, field.name, field.metaFlags);
        if constexpr (kIsRead<T>)
        {
            if (!ReadSucceeded(transfer))
                return;
            int count = static_cast<int>(values.size());
            MonoArray* array =
                mono_array_new(mono_domain_get(), mono_get_string_class(), static_cast<uintptr_t>(count));
            for (int i = 0; i < count; ++i)
                mono_array_setref(array, i, MonoStringFromStdString(values[static_cast<size_t>(i)]));
            holder.SetArray(array, count);
        }
    }
}

template <class T> void TransferReferenceArray(const ArrayHolder& holder, const ScriptField& field, T& transfer)
{
    MonoArray* array = holder.GetArray();
    int count = std::min(holder.GetCount(), GetMonoArrayLengthOrZero(array));
    if constexpr (T::IsBuildingTypeTree())
    {
        // The tree is a 'vector' node holding an 'Array' with a single PPtr 'data' element.
        transfer.BeginTransfer(field.name, "vector", nullptr, field.metaFlags);
        int size = 0;
        transfer.BeginArrayTransfer("Array", "Array", size, 0);
        int element = 0;
        transfer.TransferPPtr(&element, "data", MakeScriptPPtrTypeName(field.elementClass).c_str(), 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (T::IsWriting())
    {
        // Binary form: the element count under 'size', then one PPtr per element.
        transfer.Transfer(count, "size");
        for (int i = 0; i < count; ++i)
            transfer.TransferPPtr(WrapperToInstanceID(mono_array_get(array, MonoObject*, i)));
    }
    else if constexpr (kIsRead<T>)
    {
        int stored = 0;
        transfer.Transfer(stored, "size");
        // A failed read or a count that fails CheckCount leaves the field unchanged, before any
        // array is allocated.
        if (!ReadSucceeded(transfer) || !transfer.CheckCount(stored, 8))
            return;
        // All IDs are read before any array is built, so a read that runs out of bounds partway
        // through leaves the field unchanged.
        std::vector<int> ids(static_cast<size_t>(stored));
        for (int& id : ids)
            id = transfer.TransferPPtr();
        if (!ReadSucceeded(transfer))
            return;
        MonoArray* read = mono_array_new(mono_domain_get(), field.elementClass, static_cast<uintptr_t>(stored));
        for (int i = 0; i < stored; ++i)
            mono_array_setref(
                read, i,
                ResolveReference(ids[static_cast<size_t>(i)], field.elementClass, transfer.GetFlags(), field.name));
        holder.SetArray(read, stored);
    }
    else
    {
        transfer.PushMetaFlag(kNestedMetaFlags);
        // Remapped IDs are collected first; the array is touched only when the transfer asks for
        // write-back.
        std::vector<int> remapped(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            remapped[static_cast<size_t>(i)] =
                transfer.TransferPPtr(WrapperToInstanceID(mono_array_get(array, MonoObject*, i)), 0);
        transfer.PopMetaFlag();
        if (!transfer.ShouldWriteBack())
            return;
        // Resize keeps the same array when its length already equals count, so a list whose count
        // is below its capacity gets a new array of exactly count elements.
        MonoArray* target = holder.Resize(field.elementClass, count);
        for (int i = 0; i < count; ++i)
            mono_array_setref(target, i,
                              ResolveReference(remapped[static_cast<size_t>(i)], field.elementClass,
                                               transfer.GetFlags(), field.name));
    }
}

// The element at index, made with its constructor and stored when it is null.
MonoObject* GetOrCreateArrayElement(MonoArray* array, int index, MonoClass* elementClass)
{
    MonoObject* element = mono_array_get(array, MonoObject*, index);
    if (!element)
    {
        element = NewConstructedObject(elementClass);
        mono_array_setref(array, index, element);
    }
    return element;
}

template <class T> void TransferNestedArray(const ArrayHolder& holder, const ScriptField& field, int depth, T& transfer)
{
    const ScriptClassLayout* layout = GetScriptClassLayout(field.elementClass);
    if constexpr (T::IsBuildingTypeTree())
    {
        transfer.BeginTransfer(field.name, mono_class_get_name(field.elementClass), nullptr, field.metaFlags);
        int size = 0;
        transfer.BeginArrayTransfer("Array", "Array", size, 0);
        transfer.BeginTransfer("data", "Generic Mono", nullptr, 0);
        // A null instance is walked here: the field helpers give null or default values when there
        // is no container.
        TransferScriptObject(nullptr, *layout, depth + 1, transfer);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else
    {
        MonoArray* array = holder.GetArray();
        int count = std::min(holder.GetCount(), GetMonoArrayLengthOrZero(array));
        if constexpr (kIsRead<T>)
        {
            transfer.Transfer(count, "size");
            // The count is checked against the class's minimum stored bytes, at least 1, before
            // Resize allocates anything; a failed read or check leaves the field unchanged.
            if (!ReadSucceeded(transfer) || !transfer.CheckCount(count, std::max(1, layout->minimumStoredBytes)))
                return;
            array = holder.Resize(field.elementClass, count);
        }
        else if constexpr (T::IsWriting())
            transfer.Transfer(count, "size");
        else
            transfer.PushMetaFlag(kNestedMetaFlags);
        // Stops at the first element whose read went out of bounds; elements read before it keep
        // their new values, and null elements are filled with constructed objects.
        for (int i = 0; i < count && ReadSucceeded(transfer); ++i)
            TransferScriptObject(GetOrCreateArrayElement(array, i, field.elementClass), *layout, depth + 1, transfer);
        if constexpr (T::IsRemapPPtrTransfer())
            transfer.PopMetaFlag();
    }
}

template <class T> void TransferArrayField(MonoObject* instance, const ScriptField& field, int depth, T& transfer)
{
    // HoldArray runs first in every kind, so a null list field is created even when nothing is
    // read.
    ArrayHolder holder = HoldArray(instance, field);
    switch (field.kind)
    {
    case ScriptFieldKind::Bool:
    case ScriptFieldKind::Byte:
        TransferValueArray<unsigned char>(holder, field, transfer);
        break;
    case ScriptFieldKind::Int:
        TransferValueArray<int>(holder, field, transfer);
        break;
    case ScriptFieldKind::Float:
        TransferValueArray<float>(holder, field, transfer);
        break;
    case ScriptFieldKind::String:
        TransferStringArray(holder, field, transfer);
        break;
    case ScriptFieldKind::Vector2:
        TransferValueArray<Vector2f>(holder, field, transfer);
        break;
    case ScriptFieldKind::Vector3:
        TransferValueArray<Vector3f>(holder, field, transfer);
        break;
    case ScriptFieldKind::Vector4:
        TransferValueArray<Vector4f>(holder, field, transfer);
        break;
    case ScriptFieldKind::Rect:
        TransferValueArray<Rectf>(holder, field, transfer);
        break;
    case ScriptFieldKind::Quaternion:
        TransferValueArray<Quaternionf>(holder, field, transfer);
        break;
    case ScriptFieldKind::Matrix4x4:
        TransferValueArray<Matrix4x4f>(holder, field, transfer);
        break;
    case ScriptFieldKind::Color:
        TransferValueArray<ColorRGBAf>(holder, field, transfer);
        break;
    case ScriptFieldKind::LayerMask:
        TransferValueArray<BitField>(holder, field, transfer);
        break;
    case ScriptFieldKind::EngineReference:
        TransferReferenceArray(holder, field, transfer);
        break;
    case ScriptFieldKind::Nested:
        TransferNestedArray(holder, field, depth, transfer);
        break;
    // Double and AnimationCurve arrays fall here and are not transferred.
    default:
        break;
    }
}

template <class T> void TransferField(MonoObject* instance, const ScriptField& field, int depth, T& transfer)
{
    switch (field.kind)
    {
    case ScriptFieldKind::Bool:
    case ScriptFieldKind::Byte:
        TransferByte(instance, field, transfer);
        break;
    case ScriptFieldKind::Int:
        TransferValueInPlace<int>(instance, field, transfer);
        break;
    case ScriptFieldKind::Float:
        TransferValueInPlace<float>(instance, field, transfer);
        break;
    case ScriptFieldKind::Double:
        TransferValueInPlace<double>(instance, field, transfer);
        break;
    case ScriptFieldKind::String:
        TransferString(instance, field, transfer);
        break;
    case ScriptFieldKind::Vector2:
        TransferValueInPlace<Vector2f>(instance, field, transfer);
        break;
    case ScriptFieldKind::Vector3:
        TransferValueInPlace<Vector3f>(instance, field, transfer);
        break;
    case ScriptFieldKind::Vector4:
        TransferValueInPlace<Vector4f>(instance, field, transfer);
        break;
    case ScriptFieldKind::Rect:
        TransferValueInPlace<Rectf>(instance, field, transfer);
        break;
    case ScriptFieldKind::Quaternion:
        TransferValueInPlace<Quaternionf>(instance, field, transfer);
        break;
    case ScriptFieldKind::Matrix4x4:
        TransferValueInPlace<Matrix4x4f>(instance, field, transfer);
        break;
    case ScriptFieldKind::Color:
        TransferValueInPlace<ColorRGBAf>(instance, field, transfer);
        break;
    case ScriptFieldKind::LayerMask:
        TransferValueInPlace<BitField>(instance, field, transfer);
        break;
    case ScriptFieldKind::EngineReference:
        TransferEngineReference(instance, field, transfer);
        break;
    case ScriptFieldKind::Nested:
        TransferNested(instance, field, depth, transfer);
        break;
    case ScriptFieldKind::AnimationCurve:
        TransferAnimationCurveField(instance, field, transfer);
        break;
    // Kinds without a case here transfer nothing.
    default:
        break;
    }
}

bool WouldNest(const ScriptField& field)
{
    return field.kind == ScriptFieldKind::Nested;
}

// A script's GUI style rebuilds its native side from the values just read.
template <class T> void CallApplyIfGUIStyle(MonoObject* instance, const ScriptClassLayout& layout, T& transfer)
{
    // Reading always counts as a change, remapping counts only when it writes back, and writing or
    // type-tree building never calls Apply.
    bool changed = false;
    if constexpr (kIsRead<T>)
        changed = true;
    else if constexpr (T::IsRemapPPtrTransfer())
        changed = transfer.ShouldWriteBack();
    MonoManager* manager = GetMonoManagerPtr();
    // The layout's class is compared by pointer, so only the exact GUIStyle class is applied, not
    // its subclasses.
    if (changed && instance && manager && layout.klass == manager->GetCommonClass(kCommonGUIStyle))
        CallMonoMethodByName(instance, "Apply", nullptr, nullptr);
}
} // namespace

template <class TransferFunction>
void TransferScriptObject(MonoObject* instance, const ScriptClassLayout& layout, int depth, TransferFunction& transfer)
{
    // Base-class fields are walked first at the same depth, so the data for a derived class begins
    // with its base's fields.
    if (layout.base)
        TransferScriptObject(instance, *layout.base, depth, transfer);
    for (const ScriptField& field : layout.fields)
    {
        // An unsupported enum field is reported and skipped, so it takes no space in the data.
        if (field.kind == ScriptFieldKind::UnsupportedEnum)
        {
            ErrorString(Format("Unsupported enum type: %s", field.name));
            continue;
        }
        // Depth grows by one for each nested field or nested array element. Past the limit, the
        // walk stops at the first field that would nest, which drops that field and every later
        // field of this class, plain ones included.
        if (WouldNest(field) && depth > kMaximumNestingDepth)
            break;
        if (field.isArray)
            TransferArrayField(instance, field, depth, transfer);
        else
            TransferField(instance, field, depth, transfer);
    }
    // Also runs inside the base-layout recursion, so a base layout of the GUIStyle class is
    // applied during a derived class's walk.
    CallApplyIfGUIStyle(instance, layout, transfer);
}

// Explicit instantiations for the four transfer kinds; any other transfer type needs its own line
// here.
template void TransferScriptObject(MonoObject*, const ScriptClassLayout&, int, TypeTreeTransfer&);
template void TransferScriptObject(MonoObject*, const ScriptClassLayout&, int, BinaryWriteTransfer&);
template void TransferScriptObject(MonoObject*, const ScriptClassLayout&, int, BinaryReadTransfer&);
template void TransferScriptObject(MonoObject*, const ScriptClassLayout&, int, PPtrRemapTransfer&);
