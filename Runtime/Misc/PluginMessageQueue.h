#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Threads/Mutex.h"

class GameObject;

// The value carried by a plug-in message. Plug-ins post only strings; the other kinds belong to the record
// format. Copies are deep.
struct PluginValue
{
    enum Type
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };
    int32_t type = kNone;
    int32_t intValue = 0;
    float floatValue = 0.0F;
    std::string stringValue; // an absent text and an empty one are the same
    std::vector<PluginValue> arrayValue;

    // A string value: type 4, integer -1, float -1.
    static PluginValue FromText(const char* text);
};

// One message: the game object (a name or a path), the method to call on its scripts, the value.
struct PluginMessage
{
    std::string objectName;
    std::string methodName;
    PluginValue value;
};

// Builds the scripting runtime's objects for a value; implemented by the scripting bridge.
class PluginValueBuilder
{
public:
    virtual ~PluginValueBuilder() = default;
    virtual void* MakeNull() = 0;
    virtual void* MakeInteger(int32_t value) = 0; // a boxed 32-bit integer
    virtual void* MakeFloat(float value) = 0;     // a boxed single-precision float
    virtual void* MakeString(const std::string& utf8) = 0;
    virtual void* MakeArray(size_t count) = 0; // an object array of count elements
    virtual void SetArrayElement(void* array, size_t index, void* element) = 0;
};

// Converts a value with the builder. Values nested deeper than kMaxPluginValueDepth levels become null, so
// a malicious or broken record cannot exhaust the stack. Main thread.
const int kMaxPluginValueDepth = 10;
void* ConvertPluginValue(const PluginValue& value, PluginValueBuilder& builder);

// Finds the receivers of the messages and calls them; the scripting bridge implements it over the game
// objects and the script components.
class PluginMessageReceiver
{
public:
    virtual ~PluginMessageReceiver() = default;
    // The active game object at the path (a name or "parent/child"), or null.
    virtual GameObject* FindActiveGameObject(const std::string& path) = 0;
    // Calls the method with the value on every script component of the game object that has it; true when at
    // least one had it.
    virtual bool SendMessageToScripts(GameObject& gameObject, const std::string& methodName,
                                      const PluginValue& value) = 0;
};

// Native plug-ins answer the game's scripts only through this queue: any thread posts, and once per frame the
// main thread delivers every message in posting order. The lock guards the array only: it is never held while
// scripts run, so a plug-in thread posting during delivery does not wait for the scripts (its message goes
// to the next frame), and a script that posts from inside a delivery has its message delivered in the same pass.
class PluginMessageQueue
{
public:
    // Any thread: copies the texts into a new message.
    void Post(const char* objectName, const char* methodName, const char* text);
    // Any thread: appends the messages in order, all in one delivery (a package's failure and the empty result
    // that follows it reach the scripts in the same frame).
    void PostAll(std::vector<PluginMessage> messages);
    // Main thread: delivers every queued message through the receiver (none: every object counts as missing).
    // Missing objects and methods are reported on the console; the other messages are still delivered.
    void Deliver(PluginMessageReceiver* receiver);
    size_t GetQueuedCount();

private:
    Mutex m_Lock;
    std::vector<PluginMessage> m_Queued;
    std::vector<PluginMessage> m_Delivering; // touched by the delivering thread only
    std::thread::id m_DeliveringThread;      // set while a delivery runs; guarded by m_Lock
    bool m_IsDelivering = false;
};

// The process's queue, created on first use.
PluginMessageQueue& GetPluginMessageQueue();
// The receiver that DeliverQueuedPluginMessages uses (set by the scripting bridge at start-up; null until then).
void SetPluginMessageReceiver(PluginMessageReceiver* receiver);
// Once per frame from the player loop, on the main thread.
void DeliverQueuedPluginMessages(PluginMessageQueue& queue);

// The C entry for native plug-ins, any thread. Null texts count as empty.
extern "C" void QueuePluginMessage(const char* objectName, const char* methodName, const char* text);
