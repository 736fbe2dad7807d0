// Carries plug-in messages from any thread to the main thread's scripts. Post wraps the texts into
// a string message and goes through PostAll, which appends under the lock. The message goes to the
// queued array, or to the array being delivered when the posting thread is the delivering one.
// Deliver swaps the arrays, then moves each message out under the lock and delivers it with the
// lock released. ConvertPluginValue turns a value into scripting objects, capping the depth.
#define OXBEL_LOG_FILE "Runtime/Misc/PluginMessageQueue"
#include "Runtime/Misc/PluginMessageQueue.h"

#include <utility>

#include "Runtime/Utilities/LogAssert.h"

PluginValue PluginValue::FromText(const char* text)
{
    PluginValue value;
    value.type = kString;
    value.intValue = -1;
    value.floatValue = -1.0F;
    // A null text leaves the string empty, the same as an empty text.
    if (text)
        value.stringValue = text;
    return value;
}

static void* ConvertAtDepth(const PluginValue& value, PluginValueBuilder& builder, int depth)
{
    // The top value is at depth 1, so the elements of an array at depth 10 (depth 11) become null.
    if (depth > kMaxPluginValueDepth)
        return builder.MakeNull();
    switch (value.type)
    {
    case PluginValue::kInteger:
        return builder.MakeInteger(value.intValue);
    case PluginValue::kFloat:
        return builder.MakeFloat(value.floatValue);
    case PluginValue::kString:
        return builder.MakeString(value.stringValue);
    case PluginValue::kArray:
    {
        void* array = builder.MakeArray(value.arrayValue.size());
        // Each element is stored at its own index even when it converts to null, so the array
        // keeps its size.
        for (size_t i = 0; i < value.arrayValue.size(); ++i)
            builder.SetArrayElement(array, i, ConvertAtDepth(value.arrayValue[i], builder, depth + 1));
        return array;
    }
    // kNone and any unknown type become null.
    default:
        return builder.MakeNull();
    }
}

void* ConvertPluginValue(const PluginValue& value, PluginValueBuilder& builder)
{
    return ConvertAtDepth(value, builder, 1);
}

void PluginMessageQueue::Post(const char* objectName, const char* methodName, const char* text)
{
    PluginMessage message;
    message.objectName = objectName ? objectName : "";
    message.methodName = methodName ? methodName : "";
    message.value = PluginValue::FromText(text);
    std::vector<PluginMessage> messages;
    messages.push_back(std::move(message));
    PostAll(std::move(messages));
}

void PluginMessageQueue::PostAll(std::vector<PluginMessage> messages)
{
    Mutex::AutoLock lock(m_Lock);
    // A script answering from inside a delivery joins the pass being delivered.
    std::vector<PluginMessage>& target =
        m_IsDelivering && m_DeliveringThread == std::this_thread::get_id() ? m_Delivering : m_Queued;
    for (PluginMessage& message : messages)
        target.push_back(std::move(message));
}

size_t PluginMessageQueue::GetQueuedCount()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Queued.size();
}

static void DeliverOne(const PluginMessage& message, PluginMessageReceiver* receiver)
{
    // Without a receiver, every message is reported as an object that was not found.
    GameObject* target = receiver ? receiver->FindActiveGameObject(message.objectName) : nullptr;
    if (!target)
    {
        PrintConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    if (!receiver->SendMessageToScripts(*target, message.methodName, message.value))
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                     message.methodName.c_str());
}

void PluginMessageQueue::Deliver(PluginMessageReceiver* receiver)
{
    {
        Mutex::AutoLock lock(m_Lock);
        // A nested Deliver from a script returns at once; the outer loop still picks up whatever
        // that script posts.
        if (m_IsDelivering)
            return; // a script asked for a delivery from inside one
        // m_Delivering is empty here, cleared at the end of the last pass, so the queued messages
        // become the pass and m_Queued gets empty storage back.
        std::swap(m_Queued, m_Delivering);
        m_IsDelivering = true;
        m_DeliveringThread = std::this_thread::get_id();
    }
    for (size_t i = 0;; ++i)
    {
        PluginMessage message;
        {
            Mutex::AutoLock lock(m_Lock);
            // The size is read again each step, under the lock, because a script may have appended
            // while the previous message was delivered.
            if (i >= m_Delivering.size())
            {
                // Both arrays keep their storage for the next frame.
                m_Delivering.clear();
                m_IsDelivering = false;
                break;
            }
            // Moved out: a post from inside the scripts may grow the array while this message is delivered.
            message = std::move(m_Delivering[i]);
        }
        // The lock is released here, so the scripts may post.
        DeliverOne(message, receiver);
    }
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // A function-local static is built on the first call, and C++ makes that first construction
    // thread-safe.
    static PluginMessageQueue queue;
    return queue;
}

static PluginMessageReceiver* gReceiver = nullptr;

void SetPluginMessageReceiver(PluginMessageReceiver* receiver)
{
    gReceiver = receiver;
}

void DeliverQueuedPluginMessages(PluginMessageQueue& queue)
{
    queue.Deliver(gReceiver);
}

extern "C" void QueuePluginMessage(const char* objectName, const char* methodName, const char* text)
{
    GetPluginMessageQueue().Post(objectName, methodName, text);
}
