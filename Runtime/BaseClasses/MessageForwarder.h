#pragma once
#include <vector>

class Object;
class MessageIdentifier;
struct MessageData;

typedef void (*MessageCallback)(Object* receiver, int messageID, MessageData& data);
typedef bool (*WillHandleMessageCallback)(Object* receiver, int messageID, MessageData& data);

// The message handlers of one class, indexed by message ID, with an optional handler for every message the
// class has no own handler for (script components use it to reach script methods).
class MessageForwarder
{
public:
    void RegisterMessageCallback(int messageID, MessageCallback callback, int parameterClassID);
    void SetAllMessagesHandler(MessageCallback handler, WillHandleMessageCallback willHandle);

    // 0 for IDs beyond the table.
    int GetParameterType(int messageID) const;
    // The own handler of the message, null when none (or the ID is out of range).
    MessageCallback GetCallback(int messageID) const;
    // Whether the class can receive the message at all (own handler, or all-messages handler for script messages).
    bool WillHandle(const MessageIdentifier& identifier) const;
    // Like WillHandle, but asks the all-messages handler's test about this receiver.
    bool HasMessageCallback(Object* receiver, const MessageIdentifier& identifier) const;
    // Calls the own handler, else the all-messages handler. Callers ask the handler table first.
    void HandleMessage(Object* receiver, int messageID, MessageData& data) const;
    // Takes the base's handlers for messages this record has none for, and its all-messages handler when this
    // record has none.
    void AddBaseMessages(const MessageForwarder& base);

    int GetMessageSlotCount() const { return static_cast<int>(m_Callbacks.size()); }
    MessageCallback GetAllMessagesHandler() const { return m_AllMessagesHandler; }

private:
    std::vector<MessageCallback> m_Callbacks;
    std::vector<int> m_ParameterTypes; // same length as m_Callbacks
    MessageCallback m_AllMessagesHandler = nullptr;
    WillHandleMessageCallback m_WillHandle = nullptr;
};
