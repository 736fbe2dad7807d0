#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Threads/Mutex.h"

// One ping of an address, shared by the main thread and the ping thread: each side holds a reference, and the
// last release frees it. Every access takes the record's lock.
class PingTime
{
public:
    // Address: dotted IPv4 text for an ICMP echo (a UDP echo to port 7 where the machine refuses ICMP sockets),
    // or "address:port" for a UDP echo to that port. The record starts with one reference.
    explicit PingTime(const std::string& address);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain();
    void Release();

    // Milliseconds; -1 until measured, and for a ping that got no answer.
    int GetTime();
    bool IsDone();
    std::string GetAddress();
    void Complete(int milliseconds);

private:
    ~PingTime() = default;

    Mutex m_Mutex;
    std::string m_Address;
    int m_Time = -1;
    bool m_IsDone = false;
    int m_References = 1;
};

// The body of the ping thread for one record: one echo request, one second to answer, only the matching answer
// counts; the record is completed (-1 when nothing answered) and released. Errors are reported.
void PingThread(PingTime& record);

// The device's IPv4 addresses (loopback left out) as text in ten 16-byte slots; the number filled.
constexpr int kMaxInterfaceAddresses = 10;
int GetInterfaceAddresses(char addresses[kMaxInterfaceAddresses][16]);

// The 16-bit one's-complement checksum of RFC 1071, as ICMP carries it.
uint16_t InternetChecksum(const uint8_t* data, size_t length);
