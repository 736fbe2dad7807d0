/*
 * Keeps one peer's named handlers in a map, writes the frame that a call travels in, and parses a
 * received frame back into a NetRemoteCall for its handler. WriteFrame and Dispatch are the two
 * ends of the same layout, so a change to the order or width of any field must be made in both.
 */
#include "Platform/NetKit/NetRemoteCalls.h"

#include "Platform/NetKit/BitStream.h"

void NetRemoteCalls::Register(const std::string& name, NetRemoteCallHandler handler, void* context)
{
    // Registering a name again replaces both its handler and its context.
    m_Handlers[name] = Registration{handler, context};
}

void NetRemoteCalls::Unregister(const std::string& name)
{
    m_Handlers.erase(name);
}

void NetRemoteCalls::WriteFrame(BitStream& frame, const std::string& name, const BitStream& arguments,
                                const uint64_t* timestamp, const NetAddress* relayDestination)
{
    if (relayDestination)
    {
        frame.Write(kRelayWrapperId);
        relayDestination->Write(frame);
    }
    if (timestamp)
    {
        frame.Write(static_cast<uint8_t>(kNetIdTimestamp));
        frame.Write(*timestamp);
    }
    frame.Write(static_cast<uint8_t>(kNetIdRemoteCall));
    // Names longer than kMaxNameLength are cut here, matching the limit Dispatch reads with.
    frame.WriteCompressedString(name.substr(0, kMaxNameLength));
    uint32_t bitCount = static_cast<uint32_t>(arguments.GetNumberOfBitsUsed());
    frame.Write(bitCount);
    frame.WriteBits(arguments.GetData(), bitCount, false);
}

std::string NetRemoteCalls::Dispatch(NetPeer& recipient, const uint8_t* data, size_t length,
                                     const NetAddress& sender) const
{
    BitStream frame(data, length);
    NetRemoteCall call{nullptr, nullptr, sender, false, 0, &recipient, nullptr};
    const char* const kMalformed = "Malformed remote call message";
    uint8_t id = 0;
    if (!frame.Read(id))
        return kMalformed;
    // Only a timestamp or the call id may come first, so a frame that still carries the relay
    // wrapper (134) is refused as malformed.
    if (id == kNetIdTimestamp)
    {
        if (!frame.Read(call.timestamp) || !frame.Read(id))
            return kMalformed;
        call.hasTimestamp = true;
    }
    if (id != kNetIdRemoteCall)
        return kMalformed;
    std::string name;
    uint32_t bitCount = 0;
    // bitCount is checked against the bits left, so a forged count cannot read past the end of the
    // frame.
    if (!frame.ReadCompressedString(name, kMaxNameLength) || !frame.Read(bitCount) ||
        bitCount > frame.GetNumberOfUnreadBits())
        return kMalformed;
    auto handler = m_Handlers.find(name);
    if (handler == m_Handlers.end())
        return "Remote call '" + name + "' is not registered";
    BitStream arguments;
    arguments.WriteUnreadBitsOf(frame, bitCount);
    // name and arguments point at the map entry and at a local stream, so they are valid only for
    // the duration of the handler call.
    call.name = &handler->first;
    call.arguments = &arguments;
    call.context = handler->second.context;
    handler->second.handler(call);
    return std::string();
}
