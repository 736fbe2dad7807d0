#pragma once
#include <cstdint>
#include <cstring>

class Object;

// The value passed with an engine message: one pointer-sized word and its type code (a class ID when the word
// is an engine object, a message parameter kind for plain values, 0 for no data).
struct MessageData
{
    intptr_t data = 0;
    int type = 0;

    MessageData() = default;
    MessageData(intptr_t value, int typeCode) : data(value), type(typeCode) {}

    static MessageData FromObject(Object* object, int classID)
    {
        return MessageData(reinterpret_cast<intptr_t>(object), classID);
    }
    static MessageData FromInt(int value, int typeCode) { return MessageData(value, typeCode); }
    static MessageData FromBool(bool value, int typeCode) { return MessageData(value ? 1 : 0, typeCode); }
    static MessageData FromFloat(float value, int typeCode)
    {
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        return MessageData(static_cast<intptr_t>(bits), typeCode);
    }
    static MessageData FromPointer(void* pointer, int typeCode)
    {
        return MessageData(reinterpret_cast<intptr_t>(pointer), typeCode);
    }

    Object* GetObject() const { return reinterpret_cast<Object*>(data); }
    void* GetPointer() const { return reinterpret_cast<void*>(data); }
    int GetInt() const { return static_cast<int>(data); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const
    {
        uint32_t bits = static_cast<uint32_t>(data);
        float value;
        memcpy(&value, &bits, sizeof(value));
        return value;
    }
};
