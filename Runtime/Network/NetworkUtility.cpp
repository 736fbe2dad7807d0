// Measures the round-trip time of one echo to an IPv4 address and lists the device's IPv4
// interface addresses. PingThread copies the address out of a shared PingTime record and opens a
// connected datagram socket, ICMP where the machine allows it and UDP otherwise. Echo then sends a
// 64-byte request, stamped with InternetChecksum, and waits up to one second for the matching
// answer. The record is then completed and released. PingTime guards every field with its own
// mutex and counts references, so the thread must own a reference that PingThread drops at its
// end. Failures go to the error log, and the caller only ever sees -1.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkUtility"
#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/NetKit/NetTypes.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Both the request size and the only reply length IsMatchingReply accepts.
constexpr size_t kEchoBytes = 64;
// The well-known echo service port, used for a UDP echo unless the address text gives another.
constexpr uint16_t kUDPEchoPort = 7;

void ReportSystemError(const char* what)
{
    // errno is read here, so this must be called straight after the failing system call, before
    // anything else can change it.
    ErrorString(Format("%s: %s", what, strerror(errno)));
}

// The echo request: ICMP type 8, code 0, identifier and sequence 0, 'X' filling, a zero last byte, checksum.
void BuildEchoRequest(uint8_t (&request)[kEchoBytes])
{
    memset(request, 0, sizeof(request));
    request[0] = ICMP_ECHO;
    // Fills bytes 8 to 62 (55 bytes). Bytes 4 to 7 (identifier and sequence) and byte 63 stay zero
    // from the memset.
    memset(request + 8, 'X', kEchoBytes - 9);
    // Computed while the checksum field is still zero. The one's-complement sum does not depend on
    // byte order, so storing it in native order gives the right bytes on the wire.
    uint16_t checksum = InternetChecksum(request, kEchoBytes);
    memcpy(request + 2, &checksum, sizeof(checksum));
}

// Whether a received datagram answers the request: an ICMP echo reply with the request's sequence and
// payload, or for a UDP echo the request itself.
bool IsMatchingReply(const uint8_t* reply, size_t length, const uint8_t (&request)[kEchoBytes], bool isICMP)
{
    if (length != kEchoBytes)
        return false;
    if (!isICMP)
        return memcmp(reply, request, kEchoBytes) == 0;
    // The comparison starts at byte 6. This skips the type, code and checksum, which differ in a
    // reply, and the identifier, which the kernel may set for datagram ICMP sockets.
    return reply[0] == ICMP_ECHOREPLY && memcmp(reply + 6, request + 6, kEchoBytes - 6) == 0;
}

// An ICMP datagram socket when the machine allows them, else a UDP one; connected to the target, with a one
// second receive time-out. -1 (reported) on failure.
int OpenEchoSocket(const NetAddress& target, bool& isICMP)
{
    int handle = -1;
    // isICMP is in and out. It comes in as the caller's choice and goes out as the kind of socket
    // actually opened.
    if (isICMP)
    {
        handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        // Only a refusal or a missing protocol falls back to UDP. Any other failure keeps isICMP
        // true and is reported below.
        if (handle < 0 && (errno == EACCES || errno == EPERM || errno == EPROTONOSUPPORT))
            isICMP = false;
    }
    if (!isICMP)
        handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (handle < 0)
    {
        ReportSystemError("Ping: Error creating socket");
        return -1;
    }
    // Bounds each blocking recv in Echo, which would otherwise wait for ever when nothing answers.
    timeval timeout{1, 0};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = target.binaryAddress;
    // An ICMP socket takes no port, so 0 is used; a UDP echo goes to the target's port.
    address.sin_port = htons(isICMP ? 0 : target.port);
    const char* failure = nullptr;
    if (setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        failure = "Ping: Error setting socket options";
    else if (connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        failure = "Ping: Error during connect";
    if (!failure)
        return handle;
    ReportSystemError(failure);
    // The socket is closed on either failure, so the caller gets -1 and owns nothing.
    close(handle);
    return -1;
}

// Milliseconds until the matching answer, -1 when none came within the time-out.
int Echo(int handle, bool isICMP)
{
    uint8_t request[kEchoBytes];
    BuildEchoRequest(request);
    // Taken before send, so the measured time includes sending.
    uint64_t start = GetNetTime();
    if (send(handle, request, kEchoBytes, 0) != static_cast<ssize_t>(kEchoBytes))
    {
        ReportSystemError("Ping: Error sending ICMP packet");
        return -1;
    }
    // Twice the request size, because recv truncates to the buffer. A longer datagram then reports
    // more than 64 bytes and is rejected, where a 64-byte buffer would have let it pass as a
    // match.
    uint8_t reply[kEchoBytes * 2];
    // Datagrams that do not match are dropped and the loop reads again. Each recv can block for up
    // to a second, so a stray datagram at 900 ms is followed by a wait until about 1900 ms, which
    // ends in the error branch.
    while (GetNetTime() - start < 1000)
    {
        ssize_t received = recv(handle, reply, sizeof(reply), 0);
        // A receive time-out shows up here as a negative result.
        if (received < 0)
        {
            ErrorString("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            return -1;
        }
        if (received == 0)
        {
            ErrorString("Ping: Nothing to receive");
            return -1;
        }
        if (IsMatchingReply(reply, static_cast<size_t>(received), request, isICMP))
            return static_cast<int>(GetNetTime() - start);
    }
    return -1;
}
} // namespace

PingTime::PingTime(const std::string& address) : m_Address(address) {}

void PingTime::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_References;
}

void PingTime::Release()
{
    bool isLast;
    {
        Mutex::AutoLock lock(m_Mutex);
        // Decremented under the lock so that concurrent releases see distinct counts. The delete
        // happens after the lock's scope ends because the mutex is destroyed with the object.
        isLast = --m_References == 0;
    }
    if (isLast)
        delete this;
}

int PingTime::GetTime()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Time;
}

bool PingTime::IsDone()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IsDone;
}

std::string PingTime::GetAddress()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Address;
}

void PingTime::Complete(int milliseconds)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Time = milliseconds;
    // The time is stored before the done flag under one lock, so a reader that sees IsDone true
    // also finds the time set.
    m_IsDone = true;
}

void PingThread(PingTime& record)
{
    // Copied under the record's lock. The rest of the thread works on this copy.
    std::string text = record.GetAddress();
    NetAddress target{0, kUDPEchoPort};
    int milliseconds = -1;
    if (text.empty())
        ErrorString("No IP present in PingTime structure.");
    else if (!target.SetFromString(text))
        ErrorString(Format("Ping: %s is not an IPv4 address", text.c_str()));
    else
    {
        // Text with a ':' carries a port and is echoed over UDP. Plain dotted text tries ICMP
        // first.
        bool isICMP = text.find(':') == std::string::npos;
        int handle = OpenEchoSocket(target, isICMP);
        if (handle >= 0)
        {
            // isICMP may have been cleared by OpenEchoSocket; Echo needs the final value to pick
            // the reply check.
            milliseconds = Echo(handle, isICMP);
            if (close(handle) != 0)
                ReportSystemError("Ping: Error closing socket");
        }
    }
    // Every ping completes, also one that could not be sent.
    record.Complete(milliseconds);
    // Must come last, because the record may be deleted here.
    record.Release();
}

int GetInterfaceAddresses(char addresses[kMaxInterfaceAddresses][16])
{
    // Clears every slot, so slots past the returned count read as empty strings.
    memset(addresses, 0, sizeof(char) * kMaxInterfaceAddresses * 16);
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        ReportSystemError("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = interfaces; entry && count < kMaxInterfaceAddresses; entry = entry->ifa_next)
    {
        // getifaddrs can list entries without an address. Those entries, non-IPv4 families and
        // interfaces that are down are skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        char text[16] = {};
        const in_addr& address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (!inet_ntop(AF_INET, &address, text, sizeof(text)))
        {
            PrintConsole("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        // Only this exact text is left out.
        if (strcmp(text, "127.0.0.1") == 0)
            continue;
        memcpy(addresses[count++], text, sizeof(text));
    }
    freeifaddrs(interfaces);
    return count;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    // Sums 16-bit words in memory order. An odd last byte is added on its own below.
    for (size_t i = 0; i + 1 < length; i += 2)
    {
        uint16_t word;
        memcpy(&word, data + i, sizeof(word));
        sum += word;
    }
    if (length % 2 != 0)
        sum += data[length - 1];
    // Folds the carries back into the low 16 bits; for example, 0x1ABCD becomes 0xABCD + 0x1 =
    // 0xABCE.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}
