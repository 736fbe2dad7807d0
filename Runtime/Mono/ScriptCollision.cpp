/*
 * Builds the managed Collision a script receives for one side of a contact record. The Collision's
 * own fields are set through the runtime's field setter. The ContactPoint array is a block of
 * value-type elements, filled by copying raw bytes at offsets looked up by field name. Every
 * side-dependent choice comes from the one receiverSide flag: the other body and collider, the
 * sign of the velocity, and each point's normal and this/other colliders.
 */
#include "Runtime/Mono/ScriptCollision.h"

#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
// Where a field of a value type lies inside one element: the runtime counts from the start of a boxed object.
size_t ValueFieldOffset(MonoClass* valueClass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(valueClass, name);
    // Runtime offsets of a value type's fields count the boxed object header, so the header size
    // is subtracted to get a position within an unboxed array element; for example, a reported
    // offset of 28 with a 16-byte header gives 12. A missing field yields 0.
    return field ? mono_field_get_offset(field) - sizeof(MonoObject) : 0;
}

void StoreContactPoint(char* element, MonoClass* contactClass, const ContactPointRecord& point, bool firstSide)
{
    // Side 0 is the first collider of the record: it keeps the normal as stored.
    Vector3f normal = firstSide ? point.normal : -point.normal;
    MonoObject* self = GetManagedWrapper(firstSide ? point.collider0 : point.collider1);
    MonoObject* other = GetManagedWrapper(firstSide ? point.collider1 : point.collider0);
    memcpy(element + ValueFieldOffset(contactClass, "m_Point"), &point.point, sizeof(Vector3f));
    memcpy(element + ValueFieldOffset(contactClass, "m_Normal"), &normal, sizeof(Vector3f));
    // The collector does not move objects and needs no barrier: references are stored as they are.
    memcpy(element + ValueFieldOffset(contactClass, "m_ThisCollider"), &self, sizeof(self));
    memcpy(element + ValueFieldOffset(contactClass, "m_OtherCollider"), &other, sizeof(other));
}

void SetObjectField(MonoObject* target, const char* name, void* value)
{
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(target), name))
        mono_field_set_value(target, field, value);
}
} // namespace

MonoObject* CreateScriptCollision(const ContactRecord& record)
{
    MonoClass* collisionClass = CommonClass(kCommonCollision);
    MonoClass* contactClass = CommonClass(kCommonContactPoint);
    if (!collisionClass || !contactClass)
        return nullptr;
    bool firstSide = record.receiverSide == 0;
    MonoDomain* domain = mono_domain_get();
    MonoObject* collision = mono_object_new(domain, collisionClass);
    // With receiver side 0 the stored relative velocity is negated and the other body and collider
    // are those of side 1; with side 1 the velocity is used as stored and side 0 supplies the
    // other body and collider.
    Vector3f velocity = firstSide ? -record.relativeVelocity : record.relativeVelocity;
    SetObjectField(collision, "m_RelativeVelocity", &velocity);
    SetObjectField(collision, "m_Rigidbody", GetManagedWrapper(firstSide ? record.rigidbody1 : record.rigidbody0));
    SetObjectField(collision, "m_Collider", GetManagedWrapper(firstSide ? record.collider1 : record.collider0));
    MonoArray* contacts = mono_array_new(domain, contactClass, record.points.size());
    // The element size comes from the array's class rather than being assumed, and element i
    // starts at i times that size.
    int elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(contacts)));
    for (size_t i = 0; i < record.points.size(); ++i)
    {
        char* element = mono_array_addr_with_size(contacts, elementSize, i);
        StoreContactPoint(element, contactClass, record.points[i], firstSide);
    }
    SetObjectField(collision, "m_Contacts", contacts);
    return collision;
}
