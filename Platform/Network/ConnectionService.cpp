/*
 * Drives libcurl's multi interface from the run loop. libcurl reports the sockets it watches
 * through OnSocket, which mirrors them into an epoll set, and its next deadline through OnTimer,
 * which only records it. Step feeds ready sockets and an expired deadline back to libcurl,
 * collects finished transfers and only then lets the connections call their delegates. Steps come
 * from the run loop's observer, from a delayed task that renews itself while connections run, or
 * from a caller blocking in WaitAndStep.
 */
#include "Platform/Network/ConnectionService.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "Platform/Application/RunLoop.h"
#include "Platform/Network/URLConnection.h"
#include "Runtime/Threads/TimeSinceStartup.h"

namespace
{
ConnectionService* s_Shared = nullptr;
// The longest the loop goes between two steps while transfers run.
constexpr double kLongestStepInterval = 0.01;
constexpr int kEventsPerStep = 64;

// Translates epoll's flags to libcurl's. A hang-up counts as readable, so that libcurl reads on
// and finds the end of the stream itself; EPOLLIN with EPOLLERR gives both the IN and the ERR bit.
int CurlMask(uint32_t events)
{
    int mask = 0;
    if (events & (EPOLLIN | EPOLLHUP))
        mask |= CURL_CSELECT_IN;
    if (events & EPOLLOUT)
        mask |= CURL_CSELECT_OUT;
    if (events & EPOLLERR)
        mask |= CURL_CSELECT_ERR;
    return mask;
}
}

ConnectionService::ConnectionService(RunLoop& runLoop) : m_RunLoop(runLoop), m_Alive(std::make_shared<bool>(true))
{
    static std::once_flag s_CurlInitialized;
    // curl_global_init is process-wide, so it runs once however many services are made.
    std::call_once(s_CurlInitialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Multi = curl_multi_init();
    m_Epoll = epoll_create1(EPOLL_CLOEXEC);
    curl_multi_setopt(m_Multi, CURLMOPT_SOCKETFUNCTION, &ConnectionService::OnSocket);
    curl_multi_setopt(m_Multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_Multi, CURLMOPT_TIMERFUNCTION, &ConnectionService::OnTimer);
    curl_multi_setopt(m_Multi, CURLMOPT_TIMERDATA, this);
    m_RunLoop.AddWakeDescriptor(m_Epoll);
    m_Observer = m_RunLoop.AddObserver([this](double) {
        if (HasConnections())
            Step();
    });
}

ConnectionService::~ConnectionService()
{
    *m_Alive = false;
    // The observer captures a bare this and must go before the members it uses.
    m_RunLoop.RemoveObserver(m_Observer);
    m_RunLoop.RemoveWakeDescriptor(m_Epoll);
    const std::vector<URLConnection*> left = m_Connections;
    // Cancel takes each easy handle off the multi handle, which therefore has to outlive this
    // loop. The epoll descriptor is closed last because libcurl may still call OnSocket during the
    // cleanup.
    for (URLConnection* connection : left)
        connection->Cancel();
    curl_multi_cleanup(m_Multi);
    close(m_Epoll);
    if (s_Shared == this)
        s_Shared = nullptr;
}

ConnectionService* ConnectionService::GetShared()
{
    return s_Shared;
}

void ConnectionService::SetShared(ConnectionService* service)
{
    s_Shared = service;
}

int ConnectionService::OnSocket(void*, int socket, int what, void* self, void*)
{
    ConnectionService& service = *static_cast<ConnectionService*>(self);
    if (what == CURL_POLL_REMOVE)
    {
        epoll_ctl(service.m_Epoll, EPOLL_CTL_DEL, socket, nullptr);
        return 0;
    }
    epoll_event event = {};
    event.events = ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u);
    event.data.fd = socket;
    // Modify first, add on ENOENT: libcurl uses the same call for new and known sockets, and a
    // closed descriptor leaves the epoll set on its own, so its number can come back as a new one.
    if (epoll_ctl(service.m_Epoll, EPOLL_CTL_MOD, socket, &event) != 0 && errno == ENOENT)
        epoll_ctl(service.m_Epoll, EPOLL_CTL_ADD, socket, &event);
    return 0;
}

int ConnectionService::OnTimer(CURLM*, long timeoutMilliseconds, void* self)
{
    ConnectionService& service = *static_cast<ConnectionService*>(self);
    // A value of -1 means that libcurl wants no timer, and 0 that it wants to be called as soon as
    // possible.
    service.m_TimerMilliseconds = timeoutMilliseconds;
    service.m_TimerSetAt = GetTimeSinceStartup();
    return 0;
}

// m_Stepping covers the part that runs inside libcurl and is cleared before DispatchAll, so a
// delegate may itself block in WaitAndStep. A nested call during the libcurl part returns at once.
void ConnectionService::Step()
{
    if (m_Stepping)
        return;
    m_Stepping = true;
    epoll_event events[kEventsPerStep];
    // Zero timeout: a step never blocks. Sockets beyond the 64 slots stay ready and are reported
    // by the next step.
    const int count = epoll_wait(m_Epoll, events, kEventsPerStep, 0);
    int running = 0;
    for (int i = 0; i < count; ++i)
        curl_multi_socket_action(m_Multi, events[i].data.fd, CurlMask(events[i].events), &running);
    if (m_TimerMilliseconds >= 0 && GetTimeSinceStartup() >= m_TimerSetAt + m_TimerMilliseconds / 1000.0)
    {
        // Cleared before the call, since libcurl may set a new timer through OnTimer during it;
        // clearing afterwards would lose that one.
        m_TimerMilliseconds = -1;
        curl_multi_socket_action(m_Multi, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    ReadDoneTransfers();
    m_Stepping = false;
    DispatchAll();
    if (HasConnections())
        ScheduleKeepAlive();
}

bool ConnectionService::WaitAndStep(int milliseconds)
{
    if (m_Stepping)
        return false;
    // The wait only ends early on news; the events themselves are fetched again by Step.
    WaitForSockets(milliseconds);
    // The engine's clock may stand still while the caller blocks; libcurl judges its own timers
    // by the real clock, so a pending one is handed over in this step.
    if (m_TimerMilliseconds >= 0)
        m_TimerSetAt = GetTimeSinceStartup() - m_TimerMilliseconds / 1000.0;
    Step();
    return true;
}

void ConnectionService::ReadDoneTransfers()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        URLConnection* connection = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
        // Copied out first, because TransferDone may remove the handle from the multi handle, and
        // the message doesn't survive that.
        const CURLcode result = message->data.result;
        if (connection != nullptr)
            connection->TransferDone(result);
    }
}

// A delegate may destroy its own or another connection, or start new ones. Hence the loop runs
// over a copy and looks each pointer up in the live list before using it; connections added
// meanwhile wait for a later step.
void ConnectionService::DispatchAll()
{
    const std::vector<URLConnection*> connections = m_Connections;
    for (URLConnection* connection : connections)
    {
        if (std::find(m_Connections.begin(), m_Connections.end(), connection) != m_Connections.end())
            connection->DispatchEvents();
    }
}

// Keeps at most one task pending. The delay is the smaller of 10 ms and libcurl's timer: a timer
// of 3 ms gives 0.003, one of 50 ms or none gives 0.01.
void ConnectionService::ScheduleKeepAlive()
{
    if (m_KeepAliveScheduled)
        return;
    m_KeepAliveScheduled = true;
    double delay = kLongestStepInterval;
    if (m_TimerMilliseconds >= 0)
        delay = std::min(delay, m_TimerMilliseconds / 1000.0);
    m_RunLoop.PerformAfterDelay(
        [this, alive = m_Alive] {
            // The task can outlive the service, so the shared flag is read before any member is
            // touched.
            if (!*alive)
                return;
            // Reset before Step, which schedules the next task; with the flag still set the chain
            // would end here. It does end when no connection runs, until Add starts it again.
            m_KeepAliveScheduled = false;
            if (!HasConnections())
                return;
            // On the virtual clock the loop never waits: with nothing else to run it waits
            // here for the sockets, for real.
            if (m_RunLoop.GetClock() == kRunLoopVirtualTime && !m_RunLoop.HasScheduledWork())
                WaitForSockets(static_cast<int>(kLongestStepInterval * 1000.0));
            Step();
        },
        delay);
}

void ConnectionService::WaitForSockets(int milliseconds)
{
    if (m_TimerMilliseconds >= 0)
        milliseconds = std::min<long>(milliseconds, m_TimerMilliseconds);
    epoll_event event;
    // The event is thrown away. The epoll set is level-triggered, so the next epoll_wait reports
    // the socket again.
    epoll_wait(m_Epoll, &event, 1, milliseconds);
}

bool ConnectionService::HasConnections() const
{
    return std::any_of(m_Connections.begin(), m_Connections.end(),
                       [](const URLConnection* connection) { return connection->IsRunning(); });
}

void ConnectionService::Add(URLConnection* connection)
{
    m_Connections.push_back(connection);
    // Needed even without a socket: the events of a data URL are queued by the constructor and
    // reach the delegate only through a step.
    ScheduleKeepAlive();
}

void ConnectionService::Remove(URLConnection* connection)
{
    m_Connections.erase(std::remove(m_Connections.begin(), m_Connections.end(), connection), m_Connections.end());
}

void ConnectionService::AddTransfer(void* easy)
{
    // libcurl answers by setting a timer through OnTimer, and the step that finds it expired
    // starts the transfer.
    curl_multi_add_handle(m_Multi, static_cast<CURL*>(easy));
}

void ConnectionService::RemoveTransfer(void* easy)
{
    curl_multi_remove_handle(m_Multi, static_cast<CURL*>(easy));
}
