#include "Runtime/Network/PingTime.h"

#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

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
    while (sum >> 16 != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// A datagram ICMP socket, else a raw one; -1 when the system allows neither.
int OpenICMPSocket()
{
    const int datagram = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (datagram >= 0)
        return datagram;
    return socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
}

// The reply time in milliseconds, or -1.
int32_t Ping(const EngineString& ip)
{
    if (ip.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        return -1;
    }
    const int socketHandle = OpenICMPSocket();
    if (socketHandle < 0)
    {
        PrintSystemError("Ping: Error creating socket");
        return -1;
    }
    timeval timeout = {1, 0};
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    int32_t time = -1;
    if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
        PrintSystemError("Ping: Error setting socket options");
    else if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1 ||
             connect(socketHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
        PrintSystemError("Ping: Error during connect");
    else
    {
        uint8_t request[kEchoBytes] = {ICMP_ECHO, 0};
        std::memset(request + 8, 'X', kEchoPayload);
        const uint16_t checksum = InternetChecksum(request, sizeof(request));
        request[2] = static_cast<uint8_t>(checksum >> 8);
        request[3] = static_cast<uint8_t>(checksum);
        const NetKit::NetTime sent = NetKit::GetNetTime();
        if (send(socketHandle, request, sizeof(request), 0) != static_cast<ssize_t>(sizeof(request)))
            PrintSystemError("Ping: Error sending ICMP packet");
        else
        {
            uint8_t reply[kEchoBytes];
            const ssize_t received = recv(socketHandle, reply, sizeof(reply), 0);
            if (received < 0)
                PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            else if (received == 0)
                std::printf("Ping: Nothing to receive\n");
            else
                time = static_cast<int32_t>(NetKit::GetNetTime() - sent);
        }
    }
    if (close(socketHandle) != 0)
        PrintSystemError("Ping: Error closing socket");
    return time;
}
}

PingTime::Reference PingTime::Create(const char* ip)
{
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
    Join();
    m_Ping = PingTime::Reference(ping);
    m_Thread.SetName("Ping worker");
    m_Thread.Run(&Run, &ping);
    return true;
}

void PingWorker::Join()
{
    m_Thread.WaitForExit(false);
    m_Ping = PingTime::Reference();
}

void* PingWorker::Run(void* record)
{
    RunPing(*static_cast<PingTime*>(record));
    return nullptr;
}
