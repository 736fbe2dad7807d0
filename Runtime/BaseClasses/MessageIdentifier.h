#pragma once
#include <vector>

// Parameter kinds of messages that carry a plain value; a message carrying an engine object names its class ID.
enum MessageParameterKind : int
{
    kMessageNoParameter = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterControllerHit = 100003,
    kMessageParameterCollision = 100004,
};

// Option bits of a message.
enum MessageOptions : int
{
    kSendToScripts = 1,       // a class's all-messages handler (scripts) is considered for it
    kNotificationMessage = 2, // delivered by the notification manager, not through the handler tables
    kDontSendToDisabled = 4,  // not delivered to disabled script components
};

// A named engine message with its parameter kind and options. The message ID is -1 until engine start-up
// numbers the messages (handler messages by the message handler, notifications by the notification manager).
class MessageIdentifier
{
public:
    constexpr MessageIdentifier(const char* name, int options, int parameterClassID,
                                const char* scriptParameterName = nullptr)
        : messageName(name), scriptParameterName(scriptParameterName), messageID(-1),
          parameterClassID(parameterClassID), options(options)
    {
    }

    bool HasOption(int option) const { return (options & option) != 0; }

    const char* messageName;
    // The managed type scripts receive, when it differs from the parameter kind's own; null otherwise.
    const char* scriptParameterName;
    int messageID;
    int parameterClassID;
    int options;
};

// Every message identifier known to the engine: the engine's own messages first, then those added with
// RegisterMessageIdentifier. The identifiers are not owned by the list.
std::vector<MessageIdentifier*>& GetRegisteredMessageIdentifiers();
// Adds an identifier defined outside the engine's list (it must outlive the engine).
void RegisterMessageIdentifier(MessageIdentifier* identifier);
// Drops the identifiers added with RegisterMessageIdentifier (engine clean-up and tests).
void CleanupRegisteredMessageIdentifiers();
