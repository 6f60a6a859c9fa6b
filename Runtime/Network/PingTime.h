#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineString.h"

// One asynchronous ICMP echo to a dotted IPv4 address. The script object holds one reference,
// the queue or the worker another; the last release frees the record. Every field is read and
// written under the record's mutex.
class PingTime
{
public:
    // One counted reference of a record: made from a record it retains it, and it releases it when
    // it goes.
    class Reference
    {
    public:
        Reference() = default;
        explicit Reference(PingTime& ping) : m_Ping(&ping) { ping.Retain(); }
        Reference(Reference&& other) noexcept : m_Ping(std::exchange(other.m_Ping, nullptr)) {}
        Reference& operator=(Reference&& other) noexcept
        {
            if (this != &other)
            {
                Reset();
                m_Ping = std::exchange(other.m_Ping, nullptr);
            }
            return *this;
        }
        ~Reference() { Reset(); }

        PingTime* get() const { return m_Ping; }
        PingTime& operator*() const { return *m_Ping; }
        PingTime* operator->() const { return m_Ping; }
        // Hands the reference to a holder that releases it itself (a script object's record).
        PingTime* Detach() { return std::exchange(m_Ping, nullptr); }

    private:
        friend class PingTime;
        struct Adopted
        {
        };
        Reference(PingTime* ping, Adopted) : m_Ping(ping) {}
        void Reset()
        {
            if (PingTime* const ping = std::exchange(m_Ping, nullptr))
                ping->Release();
        }

        PingTime* m_Ping = nullptr;
    };

    // A record with time -1, not done, and the creator's reference. Label kMemNetwork.
    static Reference Create(const char* ip);

    void Retain();
    // Drops one reference; the last one frees the record.
    void Release();

    bool IsDone() const;
    // Milliseconds from the request to the reply; -1 until a reply arrived or when none did.
    int32_t GetTime() const;
    EngineString GetIP() const;

    // The worker's side: time -1, not done, and the address to ping.
    EngineString Begin();
    void Finish(int32_t milliseconds);

private:
    explicit PingTime(const char* ip) : m_IP(ip != nullptr ? ip : "") {}
    ~PingTime() = default;
    friend void DeleteWithLabel<PingTime>(PingTime* ptr, MemLabelId label);

    mutable Mutex m_Mutex;
    int32_t m_Time = -1;
    bool m_Done = false;
    EngineString m_IP;
    int32_t m_References = 1;
};

// Pings the record's address and blocks until the reply, a 1 s time-out or a failure; every
// way ends the record done, with time -1 unless a reply came. The socket is a datagram ICMP
// socket, else a raw one where the process may open it; failures go to the system error stream.
// Only the echo reply to this ping counts: whatever else arrives meanwhile is passed over.
void RunPing(PingTime& ping);

// Whether the datagram is an echo reply with the identifier and sequence number; a raw socket
// hands the IP header over in front of it.
bool IsEchoReply(const uint8_t* datagram, size_t length, bool behindIPHeader, uint16_t identifier, uint16_t sequence);

// The thread that runs one ping at a time, holding a reference of the record it runs until it
// is joined.
class PingWorker
{
public:
    ~PingWorker() { Join(); }

    // Starts on the record; false while a ping is still running.
    bool Start(PingTime& ping);
    bool IsRunning() const { return m_Thread.IsRunning(); }
    // Waits for the running ping, if any, and drops the worker's reference.
    void Join();

private:
    static void* Run(void* ping);

    Thread m_Thread;
    PingTime::Reference m_Ping;
};
