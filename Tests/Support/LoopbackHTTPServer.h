#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Network/URLRequest.h"

// What the loopback server answers on one path (the query is not part of the path).
struct LoopbackRoute
{
    int status = 200;
    HTTPHeaderList headers;  // sent after the status line, before the server's own
    std::string body;
    bool announceLength = true;  // "Content-Length", else the end of the connection ends the body
    size_t pieceSize = 0;        // the body in pieces of this size; 0 sends it whole
    double pauseSeconds = 0.0;   // between two pieces
    double stallSeconds = 0.0;   // before the response
    // With a user, a request without "Authorization: Basic" of user and password gets a 401
    // Basic challenge.
    std::string user;
    std::string password;
};

struct LoopbackRequest
{
    std::string method;
    std::string target;  // path and query as the request line gave them
    HTTPHeaderList headers;
    std::string body;
};

// An HTTP/1.1 server of the tests on 127.0.0.1 and a port of its own, one connection at a time,
// each closed after its response, scripted per path; unknown paths get a 404. It logs every
// request. Routes are set before the requests that use them.
class LoopbackHTTPServer
{
public:
    LoopbackHTTPServer();
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    int GetPort() const { return m_Port; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string URL(const std::string& path) const;
    void Route(const std::string& path, LoopbackRoute route);
    std::vector<LoopbackRequest> GetRequests() const;

private:
    void Serve();
    void Answer(int socket);
    bool Pause(double seconds);
    static std::string Base64(const std::string& text);

    int m_Listener = -1;
    int m_Port = 0;
    int m_StopPipe[2] = {-1, -1};
    mutable std::mutex m_Mutex;
    std::vector<std::pair<std::string, LoopbackRoute>> m_Routes;
    std::vector<LoopbackRequest> m_Requests;
    std::thread m_Thread;
};
