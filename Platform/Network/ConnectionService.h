#pragma once

#include <memory>
#include <vector>

class RunLoop;
class URLConnection;
typedef void CURLM;

// The connection layer's engine on one run loop: libcurl's multi interface stepped at the start
// of every turn, its sockets behind one epoll descriptor that serves as the run loop's wake
// descriptor, and a task kept scheduled while transfers run so that the loop keeps turning.
// Every delegate callback comes from a step, on the main thread. Main thread only.
class ConnectionService
{
public:
    explicit ConnectionService(RunLoop& runLoop);
    ~ConnectionService();
    ConnectionService(const ConnectionService&) = delete;
    ConnectionService& operator=(const ConnectionService&) = delete;

    // The service downloads use, or null.
    static ConnectionService* GetShared();
    static void SetShared(ConnectionService* service);

    // Moves every transfer as far as its sockets allow, then tells the delegates.
    void Step();
    // Waits at most the given time for a socket to have news, then steps: for a caller that
    // blocks until its transfer ends. False, doing nothing, while a step is running.
    bool WaitAndStep(int milliseconds);
    // True while a transfer runs or has news for its delegate.
    bool HasConnections() const;

private:
    friend class URLConnection;

    void Add(URLConnection* connection);
    void Remove(URLConnection* connection);
    void AddTransfer(void* easy);
    void RemoveTransfer(void* easy);
    void ScheduleKeepAlive();
    void ReadDoneTransfers();
    void DispatchAll();
    void WaitForSockets(int milliseconds);

    static int OnSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int OnTimer(CURLM* multi, long timeoutMilliseconds, void* self);

    RunLoop& m_RunLoop;
    CURLM* m_Multi = nullptr;
    int m_Epoll = -1;
    int m_Observer = 0;
    long m_TimerMilliseconds = -1;
    double m_TimerSetAt = 0.0;
    bool m_KeepAliveScheduled = false;
    bool m_Stepping = false;
    std::shared_ptr<bool> m_Alive;
    std::vector<URLConnection*> m_Connections;
};
