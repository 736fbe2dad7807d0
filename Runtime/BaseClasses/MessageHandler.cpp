// Builds the engine's message table in two steps that must run in order.
// InitializeMessageIdentifiers merges the registered message identifiers by name, skipping
// notification messages. It numbers them densely in name order and writes each ID back into every
// registered identifier. Initialize then copies the per-class forwarders, indexed by class ID, and
// sets one bit per (message, class) pair that the class can handle with a matching parameter type.
// SetMessageEnabled later toggles single bits. The lookups by ID check their range and return
// neutral values when out of range.
#define OXBEL_LOG_FILE "Runtime/BaseClasses/MessageHandler"
#include "Runtime/BaseClasses/MessageHandler.h"

#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Each kind of disagreement (parameter class, script parameter name, options) is logged
// separately, so one clashing pair can yield up to three errors, all naming the first definition.
void ReportConflicts(const MessageIdentifier& first, const MessageIdentifier& later)
{
    const char* file = "Runtime/BaseClasses/MessageIdentifier";
    std::string name = first.messageName;
    std::string definitions =
        "There are conflicting definitions of the message: " + name +
        ". The parameter of one message has to be the same across all definitions of that message.";
    if (first.parameterClassID != later.parameterClassID)
        ReportLogMessageString(definitions, 0, file, 55, kLogModeError);
    // A null script parameter name compares equal to an empty one, so null versus "" is not a
    // conflict.
    std::string firstScript = first.scriptParameterName ? first.scriptParameterName : "";
    std::string laterScript = later.scriptParameterName ? later.scriptParameterName : "";
    if (firstScript != laterScript)
        ReportLogMessageString(definitions, 0, file, 63, kLogModeError);
    if (first.options != later.options)
        ReportLogMessageString("There are conflicting options of the message: " + name, 0, file, 70, kLogModeError);
}
} // namespace

MessageHandler& GetMessageHandler()
{
    // Built on the first call; this function never deletes it.
    static MessageHandler* handler = new MessageHandler();
    return *handler;
}

void MessageHandler::InitializeMessageIdentifiers()
{
    std::vector<MessageIdentifier*>& registered = GetRegisteredMessageIdentifiers();
    std::map<std::string, MessageIdentifier*> byName;
    for (MessageIdentifier* identifier : registered)
    {
        if (identifier->HasOption(kNotificationMessage))
            continue;
        // The first definition of a name is kept; later ones with the same name are only checked
        // for conflicts.
        auto [position, added] = byName.emplace(identifier->messageName, identifier);
        if (!added)
            ReportConflicts(*position->second, *identifier);
    }

    // The table is rebuilt from scratch, so running this again renumbers every message.
    m_MessageIdentifiers.clear();
    m_MessageNameToIndex.clear();
    m_MessageIdentifiers.reserve(byName.size());
    int messageID = 0;
    // std::map iterates in name order, so the IDs are dense from 0 in sorted name order. For
    // example, registered names "B" and "A" get A = 0 and B = 1. The table stores copies, not the
    // registered objects.
    for (auto& [name, identifier] : byName)
    {
        MessageIdentifier copy = *identifier;
        copy.messageID = messageID;
        m_MessageIdentifiers.push_back(copy);
        m_MessageNameToIndex[name] = messageID;
        ++messageID;
    }
    // Duplicates receive the ID of the first definition. Notification messages keep whatever
    // messageID they already had.
    for (MessageIdentifier* identifier : registered)
    {
        if (identifier->HasOption(kNotificationMessage))
            continue;
        auto found = m_MessageNameToIndex.find(identifier->messageName);
        if (found != m_MessageNameToIndex.end())
            identifier->messageID = found->second;
    }
    m_MessageCount = static_cast<int>(m_MessageIdentifiers.size());
}

void MessageHandler::Initialize(const std::vector<MessageForwarder>& records)
{
    // Record n belongs to class ID n, and the class count is the number of records.
    m_Forwarders = records;
    m_ClassCount = static_cast<int>(records.size());
    m_MessageCount = static_cast<int>(m_MessageIdentifiers.size());
    // The bit for a pair is messageID * classCount + classID. For example, with 3 classes, message
    // 2 and class 1 give bit 7 of word 0.
    size_t bits = static_cast<size_t>(m_MessageCount) * static_cast<size_t>(m_ClassCount);
    // The count is rounded up to whole 32-bit words, and every bit starts clear.
    m_SupportedMessages.assign((bits + 31) / 32, 0u);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageForwarder& record = m_Forwarders[static_cast<size_t>(classID)];
        for (const MessageIdentifier& identifier : m_MessageIdentifiers)
        {
            if (!record.WillHandle(identifier))
                continue;
            int statedKind = record.GetParameterType(identifier.messageID);
            // A stated type of 0 accepts the message's type. Any other mismatch is reported and
            // the bit is left clear. The lookup uses the dense ID assigned above, so forwarders
            // must be registered under those IDs.
            if (statedKind != 0 && statedKind != identifier.parameterClassID)
            {
                ReportLogMessageString(
                    Format("The message: %s in the class with classID: %d uses a parameter type that is different "
                           "from the message's parameter type: %d != %d.",
                           identifier.messageName, classID, statedKind, identifier.parameterClassID),
                    0, OXBEL_LOG_FILE, 153, kLogModeError);
                continue;
            }
            size_t bit = static_cast<size_t>(identifier.messageID) * static_cast<size_t>(m_ClassCount) +
                         static_cast<size_t>(classID);
            m_SupportedMessages[bit / 32] |= 1u << (bit % 32);
        }
    }
}

void MessageHandler::SetMessageEnabled(int classID, const MessageIdentifier& identifier, bool enabled)
{
    // Out-of-range classes or messages are ignored.
    if (classID < 0 || classID >= m_ClassCount || identifier.messageID < 0 || identifier.messageID >= m_MessageCount)
        return;
    size_t bit =
        static_cast<size_t>(identifier.messageID) * static_cast<size_t>(m_ClassCount) + static_cast<size_t>(classID);
    // Enabling sets the bit only when the class can handle the message. It does not re-check the
    // parameter type that Initialize tested.
    if (enabled && m_Forwarders[static_cast<size_t>(classID)].WillHandle(identifier))
        m_SupportedMessages[bit / 32] |= 1u << (bit % 32);
    else
        m_SupportedMessages[bit / 32] &= ~(1u << (bit % 32));
}

bool MessageHandler::HasMessageCallback(Object* receiver, int classID, const MessageIdentifier& identifier) const
{
    if (classID < 0 || classID >= m_ClassCount)
        return false;
    // Answers from the forwarder itself, not from the bit table, so a bit cleared by
    // SetMessageEnabled does not affect this answer.
    return m_Forwarders[static_cast<size_t>(classID)].HasMessageCallback(receiver, identifier);
}

MessageIdentifier MessageHandler::CopyMessageIdentifier(int messageID) const
{
    // An out-of-range ID gives a placeholder identifier instead of failing.
    if (messageID < 0 || messageID >= static_cast<int>(m_MessageIdentifiers.size()))
        return MessageIdentifier("", 0, 0);
    return m_MessageIdentifiers[static_cast<size_t>(messageID)];
}

const char* MessageHandler::GetMessageName(int messageID) const
{
    if (messageID < 0 || messageID >= static_cast<int>(m_MessageIdentifiers.size()))
        return "";
    return m_MessageIdentifiers[static_cast<size_t>(messageID)].messageName;
}

int MessageHandler::GetMessageParameterType(int messageID) const
{
    if (messageID < 0 || messageID >= static_cast<int>(m_MessageIdentifiers.size()))
        return 0;
    return m_MessageIdentifiers[static_cast<size_t>(messageID)].parameterClassID;
}

int MessageHandler::MessageNameToID(const std::string& name) const
{
    auto found = m_MessageNameToIndex.find(name);
    // The answer is -1 for unknown names, including every notification message, since those are
    // never numbered.
    return found != m_MessageNameToIndex.end() ? found->second : -1;
}
