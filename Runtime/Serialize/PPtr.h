#pragma once
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"

// A persistent reference to an object of class T or a class derived from it. In memory one instance ID
// (0 is null); in files the pair (file ID, path ID). Dereferencing finds the object in memory or loads it
// from its file through the persistent manager.
template <class T> class PPtr
{
public:
    // Tells the transfer kinds to treat the type as a reference.
    typedef void IsPersistentReference;

    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int instanceID)
    {
        PPtr reference;
        reference.m_InstanceID = instanceID;
        return reference;
    }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The object, loaded when needed; null when it cannot be found or is of another class.
    T* Get() const
    {
        if (m_InstanceID == 0)
            return nullptr;
        Object* object = InstanceIDToObject(m_InstanceID);
        if (!object)
            object = InstanceIDToObjectLoading(m_InstanceID);
        T* result = DynamicCastByClassID<T>(object);
        if (object && !result)
            ReportReferenceOfWrongClass(m_InstanceID, *object, T::GetClassIDStatic());
        return result;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    // "PPtr<" + class name + ">", built once per class.
    static const char* GetTypeString()
    {
        static const std::string typeString = std::string("PPtr<") + T::GetClassStringStatic() + ">";
        return typeString.c_str();
    }

private:
    int m_InstanceID;
};
