/*
 * Measures the round trip of one ICMP echo on a worker thread and leaves the result in a counted
 * record that other threads can poll. PingWorker::Start retains the record and runs RunPing on the
 * thread; RunPing resets the record with Begin, does the blocking network work in Ping without
 * holding the record's mutex, and stores the outcome with Finish. Ping opens a socket, sends a
 * checksummed request and lets AwaitReply pick the matching answer out of whatever arrives.
 * IsEchoReply keeps no state and touches no socket; it works on plain bytes.
 */
#include "Runtime/Network/PingTime.h"

#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Platform/NetKit/NetClock.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr size_t kEchoBytes = 64;
constexpr size_t kEchoPayload = 55;
constexpr size_t kEchoHeaderBytes = 8;
constexpr size_t kShortestIPHeader = 20;
// An IP header of the most options and the echo with its payload.
constexpr size_t kMostReplyBytes = 60 + kEchoBytes;
constexpr NetKit::NetTime kReplyMilliseconds = 1000;

// Call it straight after the failed system call, since a later call may overwrite errno.
void PrintSystemError(const char* message)
{
    std::fprintf(stderr, "%s: %s\n", message, std::strerror(errno));
}

// The Internet checksum of the bytes: the ones' complement of their ones'-complement sum in
// 16-bit words.
uint16_t InternetChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += uint32_t(bytes[i]) << 8 | bytes[i + 1];
    if (length % 2 != 0)
        sum += uint32_t(bytes[length - 1]) << 8;
    // Folding repeats because adding the carry can itself carry: 0x1FFFF gives 0xFFFF + 1 =
    // 0x10000, then 0 + 1 = 1.
    while (sum >> 16 != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// A datagram ICMP socket, else a raw one (raw set); -1 when the system allows neither.
int OpenICMPSocket(bool& raw)
{
    raw = false;
    const int datagram = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (datagram >= 0)
        return datagram;
    raw = true;
    return socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
}

uint16_t NextSequence()
{
    // One counter serves all threads, so pings running at once get different numbers; the first is
    // 1, and 65535 is followed by 0.
    static std::atomic<uint16_t> sequence{0};
    return ++sequence;
}

// The identifier the replies to this socket's requests carry: a datagram socket's is the port the
// system gave it, a raw socket's the one the request names.
uint16_t RequestIdentifier(int socketHandle, bool raw)
{
    // The process ID is cut to its low 16 bits: 70000 becomes 4464.
    if (raw)
        return static_cast<uint16_t>(getpid());
    sockaddr_in bound = {};
    socklen_t length = sizeof(bound);
    if (getsockname(socketHandle, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return 0;
    return ntohs(bound.sin_port);
}

// Waits for the echo reply until the deadline: the time from sent, or -1.
int32_t AwaitReply(int socketHandle, bool raw, uint16_t identifier, uint16_t sequence, NetKit::NetTime sent)
{
    // The deadline is fixed once, so unrelated packets cannot stretch the wait: with sent at 5000,
    // a stray packet at 5400 leaves the next poll 600 ms.
    const NetKit::NetTime deadline = sent + kReplyMilliseconds;
    uint8_t reply[kMostReplyBytes];
    for (NetKit::NetTime now = NetKit::GetNetTime(); now < deadline; now = NetKit::GetNetTime())
    {
        pollfd wait = {socketHandle, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t received = recv(socketHandle, reply, sizeof(reply), 0);
        if (received < 0)
        {
            PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            return -1;
        }
        if (IsEchoReply(reply, static_cast<size_t>(received), raw, identifier, sequence))
            return static_cast<int32_t>(NetKit::GetNetTime() - sent);
    }
    std::fprintf(stderr, "Ping: Error receiving ICMP packet response. Possibly a timeout.\n");
    return -1;
}

// The reply time in milliseconds, or -1.
int32_t Ping(const EngineString& ip)
{
    if (ip.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        return -1;
    }
    bool raw = false;
    const int socketHandle = OpenICMPSocket(raw);
    if (socketHandle < 0)
    {
        PrintSystemError("Ping: Error creating socket");
        return -1;
    }
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    int32_t time = -1;
    if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1 ||
        connect(socketHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
        PrintSystemError("Ping: Error during connect");
    else
    {
        const uint16_t identifier = RequestIdentifier(socketHandle, raw);
        const uint16_t sequence = NextSequence();
        uint8_t request[kEchoBytes] = {ICMP_ECHO, 0};
        request[4] = static_cast<uint8_t>(identifier >> 8);
        request[5] = static_cast<uint8_t>(identifier);
        request[6] = static_cast<uint8_t>(sequence >> 8);
        request[7] = static_cast<uint8_t>(sequence);
        std::memset(request + 8, 'X', kEchoPayload);
        // The two checksum bytes are still zero here from the initializer, as the sum requires,
        // and the other fields must be filled in already.
        const uint16_t checksum = InternetChecksum(request, sizeof(request));
        request[2] = static_cast<uint8_t>(checksum >> 8);
        request[3] = static_cast<uint8_t>(checksum);
        const NetKit::NetTime sent = NetKit::GetNetTime();
        if (send(socketHandle, request, sizeof(request), 0) != static_cast<ssize_t>(sizeof(request)))
            PrintSystemError("Ping: Error sending ICMP packet");
        else
            time = AwaitReply(socketHandle, raw, identifier, sequence, sent);
    }
    if (close(socketHandle) != 0)
        PrintSystemError("Ping: Error closing socket");
    return time;
}
}

bool IsEchoReply(const uint8_t* datagram, size_t length, bool behindIPHeader, uint16_t identifier, uint16_t sequence)
{
    size_t at = 0;
    if (behindIPHeader)
    {
        if (length < kShortestIPHeader || (datagram[0] >> 4) != 4)
            return false;
        // The low four bits give the header length in 32-bit words: a first byte of 0x45 means 5 *
        // 4 = 20 bytes, so the echo starts at 20 and the datagram needs at least 28.
        at = size_t(datagram[0] & 0x0F) * 4;
        if (at < kShortestIPHeader)
            return false;
    }
    if (length < at + kEchoHeaderBytes)
        return false;
    const uint8_t* const echo = datagram + at;
    const uint16_t repliedIdentifier = static_cast<uint16_t>(echo[4] << 8 | echo[5]);
    const uint16_t repliedSequence = static_cast<uint16_t>(echo[6] << 8 | echo[7]);
    return echo[0] == ICMP_ECHOREPLY && echo[1] == 0 && repliedIdentifier == identifier && repliedSequence == sequence;
}

PingTime::Reference PingTime::Create(const char* ip)
{
    // The record starts with a count of 1, which the Adopted constructor takes over without a
    // Retain; the public constructor would raise it to 2, and the last holder's release would not
    // free the record.
    return Reference(TAMSO_NEW(PingTime, kMemNetwork)(ip), Reference::Adopted());
}

void PingTime::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_References;
}

void PingTime::Release()
{
    m_Mutex.Lock();
    // The result is kept in a local because, once the mutex is unlocked, another thread's release
    // may delete the record.
    const bool last = --m_References == 0;
    // The mutex is unlocked before the record that holds it goes.
    m_Mutex.Unlock();
    if (last)
        TAMSO_DELETE(this, kMemNetwork);
}

bool PingTime::IsDone() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Done;
}

// Ask IsDone first: -1 alone may mean still waiting or failed. Finish stores the time and the flag
// under one lock, so a done record already has its time.
int32_t PingTime::GetTime() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Time;
}

EngineString PingTime::GetIP() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IP;
}

EngineString PingTime::Begin()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Time = -1;
    m_Done = false;
    return m_IP;
}

void PingTime::Finish(int32_t milliseconds)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Time = milliseconds;
    m_Done = true;
}

void RunPing(PingTime& ping)
{
    const EngineString ip = ping.Begin();
    ping.Finish(Ping(ip));
}

bool PingWorker::Start(PingTime& ping)
{
    if (m_Thread.IsRunning())
        return false;
    // A thread that has ended still has to be joined and its record released. The caller must hold
    // its own reference, as this may drop the worker's reference to the same record.
    Join();
    m_Ping = PingTime::Reference(ping);
    m_Thread.SetName("Ping worker");
    m_Thread.Run(&Run, &ping);
    return true;
}

void PingWorker::Join()
{
    // The thread uses a bare pointer to the record, so the reference may go only after the thread
    // has ended.
    m_Thread.WaitForExit(false);
    m_Ping = PingTime::Reference();
}

void* PingWorker::Run(void* record)
{
    RunPing(*static_cast<PingTime*>(record));
    return nullptr;
}
