#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageForwarder.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

// The engine's message dispatch tables: per class ID the merged handler record, and a class-by-message bit
// matrix answering "does class c handle message m" with one bit test. Built once at start-up; after that only
// SetMessageEnabled changes bits. Main thread only.
class MessageHandler
{
public:
    // Numbers the handler messages 0, 1, ... in byte-wise name order and writes each ID into the identifiers.
    // Conflicting definitions of one name are reported; the first definition stays.
    void InitializeMessageIdentifiers();
    // Takes the merged per-class records (index = class ID) and builds the bit matrix, leaving out (and
    // reporting) handlers whose stated parameter kind differs from the message's.
    void Initialize(const std::vector<MessageForwarder>& records);

    // The bit test. Class IDs may come from files: anything outside the tables answers false.
    bool HasMessage(int classID, int messageID) const
    {
        if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
            return false;
        size_t bit = static_cast<size_t>(messageID) * static_cast<size_t>(m_ClassCount) + static_cast<size_t>(classID);
        return (m_SupportedMessages[bit / 32] >> (bit % 32)) & 1u;
    }
    bool HasMessageCallback(Object* receiver, int classID, const MessageIdentifier& identifier) const;
    // Switches dispatch of one message to one class off, or back on; a class without a handler for the message
    // stays off. Lets a subsystem mute a message for a whole class while it causes that message itself.
    void SetMessageEnabled(int classID, const MessageIdentifier& identifier, bool enabled);
    // Calls the class's handler; only after HasMessage said yes.
    void HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const
    {
        if (classID < 0 || classID >= m_ClassCount)
            return;
        m_Forwarders[static_cast<size_t>(classID)].HandleMessage(receiver, messageID, data);
    }

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    // The identifier copy with its ID; an unnamed identifier for IDs out of range.
    MessageIdentifier CopyMessageIdentifier(int messageID) const;
    // "" for IDs out of range.
    const char* GetMessageName(int messageID) const;
    int GetMessageParameterType(int messageID) const;
    // -1 for unknown names.
    int MessageNameToID(const std::string& name) const;

private:
    std::vector<uint32_t> m_SupportedMessages;
    std::vector<MessageForwarder> m_Forwarders;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_MessageIdentifiers;
    std::map<std::string, int> m_MessageNameToIndex;
};

// The one handler table all dispatch uses.
MessageHandler& GetMessageHandler();
