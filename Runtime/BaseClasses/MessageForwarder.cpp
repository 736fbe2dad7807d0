/*
 * Keeps one class's message handlers in two parallel vectors indexed by message ID: a callback and
 * the parameter type it declared. Registration grows both vectors together, and AddBaseMessages
 * fills the gaps from a base class's record, so own handlers override inherited ones. Dispatch and
 * the "can handle" queries look up the class's own handler first, and only then fall back to the
 * all-messages handler, which counts only for messages marked kSendToScripts.
 */
#include "Runtime/BaseClasses/MessageForwarder.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

void MessageForwarder::RegisterMessageCallback(int messageID, MessageCallback callback, int parameterClassID)
{
    // Negative IDs are ignored silently.
    if (messageID < 0)
        return;
    size_t index = static_cast<size_t>(messageID);
    // Both vectors grow together, so they keep the same length. New slots get a null callback and
    // parameter type 0; for example, registering ID 5 on an empty record makes both vectors hold 6
    // entries.
    if (m_Callbacks.size() <= index)
    {
        m_Callbacks.resize(index + 1, nullptr);
        m_ParameterTypes.resize(index + 1, 0);
    }
    // Registering the same ID again replaces both the callback and its parameter type.
    m_Callbacks[index] = callback;
    m_ParameterTypes[index] = parameterClassID;
}

// If willHandle is null, HasMessageCallback treats every script message as handled once a handler
// is set.
void MessageForwarder::SetAllMessagesHandler(MessageCallback handler, WillHandleMessageCallback willHandle)
{
    m_AllMessagesHandler = handler;
    m_WillHandle = willHandle;
}

int MessageForwarder::GetParameterType(int messageID) const
{
    // 0 is also what unregistered slots inside the table hold.
    if (messageID < 0 || static_cast<size_t>(messageID) >= m_ParameterTypes.size())
        return 0;
    return m_ParameterTypes[static_cast<size_t>(messageID)];
}

MessageCallback MessageForwarder::GetCallback(int messageID) const
{
    if (messageID < 0 || static_cast<size_t>(messageID) >= m_Callbacks.size())
        return nullptr;
    return m_Callbacks[static_cast<size_t>(messageID)];
}

bool MessageForwarder::WillHandle(const MessageIdentifier& identifier) const
{
    if (GetCallback(identifier.messageID))
        return true;
    // The fallback counts only for messages flagged kSendToScripts.
    return m_AllMessagesHandler && identifier.HasOption(kSendToScripts);
}

bool MessageForwarder::HasMessageCallback(Object* receiver, const MessageIdentifier& identifier) const
{
    if (GetCallback(identifier.messageID))
        return true;
    if (!m_AllMessagesHandler || !identifier.HasOption(kSendToScripts))
        return false;
    // Without a test, any script message counts as handled.
    if (!m_WillHandle)
        return true;
    // The test receives a default MessageData, with data 0 and type 0.
    MessageData empty;
    return m_WillHandle(receiver, identifier.messageID, empty);
}

void MessageForwarder::HandleMessage(Object* receiver, int messageID, MessageData& data) const
{
    // The class's own handler takes precedence. When neither handler exists, the message is
    // dropped silently.
    if (MessageCallback callback = GetCallback(messageID))
        callback(receiver, messageID, data);
    else if (m_AllMessagesHandler)
        m_AllMessagesHandler(receiver, messageID, data);
}

void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    // Grows this record so it covers every ID the base covers.
    size_t count = std::max(m_Callbacks.size(), base.m_Callbacks.size());
    m_Callbacks.resize(count, nullptr);
    m_ParameterTypes.resize(count, 0);
    for (size_t i = 0; i < base.m_Callbacks.size(); ++i)
    {
        // The base only fills IDs that have no handler here, and its parameter type comes along
        // with its callback. For example, if this record handles 2 and the base handles 2 and 7,
        // this record keeps its own 2 and takes the base's 7.
        if (!m_Callbacks[i] && base.m_Callbacks[i])
        {
            m_Callbacks[i] = base.m_Callbacks[i];
            m_ParameterTypes[i] = base.m_ParameterTypes[i];
        }
    }
    // The handler and its test move as a pair. If this record has a handler but no test, the
    // base's test is not taken.
    if (!m_AllMessagesHandler)
    {
        m_AllMessagesHandler = base.m_AllMessagesHandler;
        m_WillHandle = base.m_WillHandle;
    }
}
