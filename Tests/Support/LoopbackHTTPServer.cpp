/*
 * Serves scripted HTTP responses from a background thread. The constructor opens the listening
 * socket and starts the thread, which waits for a connection or a stop signal, reads one request,
 * logs it, looks up its route and writes the response. The test thread adds routes and reads the
 * log while the server runs, so both lists are guarded by one mutex. The destructor signals
 * through a pipe that the idle wait and the scripted pauses both watch, then joins the thread.
 */
#include "LoopbackHTTPServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "Platform/Network/HTTPReasonPhrase.h"

namespace
{
// send may accept only part of the bytes, so this repeats with the rest until all are taken; false
// means the connection failed.
bool SendAll(int socket, const char* bytes, size_t length)
{
    while (length > 0)
    {
        // With MSG_NOSIGNAL a client that has hung up yields an error here instead of a SIGPIPE
        // that would end the test process.
        const ssize_t sent = send(socket, bytes, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}
}

LoopbackHTTPServer::LoopbackHTTPServer()
{
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_Listener, 16);
    socklen_t length = sizeof(address);
    getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    if (pipe2(m_StopPipe, O_CLOEXEC) != 0)
        m_StopPipe[0] = m_StopPipe[1] = -1;
    // Started last, because Serve uses the listener and the pipe at once.
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackHTTPServer::~LoopbackHTTPServer()
{
    // Nobody reads this byte, so the pipe stays readable: it ends a pause in progress and then
    // also the next wait in Serve.
    const char stop = 1;
    if (write(m_StopPipe[1], &stop, 1) != 1)
        close(m_Listener);
    // The pipe is closed only after the join, as the thread may be polling it until then.
    m_Thread.join();
    close(m_Listener);
    close(m_StopPipe[0]);
    close(m_StopPipe[1]);
}

std::string LoopbackHTTPServer::URL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackHTTPServer::Route(const std::string& path, LoopbackRoute route)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Routes.emplace_back(path, std::move(route));
}

std::vector<LoopbackRequest> LoopbackHTTPServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

// Sleeps by polling the stop pipe with a timeout, so 0.25 waits 250 ms. True means the time
// passed; false means the server is stopping or the poll failed, and the caller gives up the
// response.
bool LoopbackHTTPServer::Pause(double seconds)
{
    pollfd stop = {m_StopPipe[0], POLLIN, 0};
    return poll(&stop, 1, static_cast<int>(seconds * 1000.0)) == 0;
}

void LoopbackHTTPServer::Serve()
{
    for (;;)
    {
        pollfd waits[2] = {{m_Listener, POLLIN, 0}, {m_StopPipe[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
            return;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Answer(client);
        // Ends the stream in both directions; a client that was given no length takes this as the
        // end of the body.
        shutdown(client, SHUT_RDWR);
        close(client);
    }
}

void LoopbackHTTPServer::Answer(int client)
{
    std::string received;
    size_t headerEnd = std::string::npos;
    char buffer[65536];
    // One recv may bring part of the header or run on into the body, so bytes pile up until the
    // blank line is in. A client that leaves earlier is neither logged nor answered.
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos)
    {
        const ssize_t count = recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return;
        received.append(buffer, static_cast<size_t>(count));
    }
    LoopbackRequest request;
    const std::string head = received.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which gives the six characters
    // "/a?b=1".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // lineEnd stands on the line break before the next header. The last header has no break after
    // it inside head, so next becomes npos, the rest is taken and the loop ends.
    while (lineEnd != std::string::npos && lineEnd < head.size())
    {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            request.headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        lineEnd = next;
    }
    const std::string* lengthText = FindHTTPHeader(request.headers, "Content-Length");
    const size_t bodyLength = lengthText != nullptr ? std::strtoul(lengthText->c_str(), nullptr, 10) : 0;
    // Body bytes that came along with the header are kept; the loop fetches just what is still
    // owed. Without a Content-Length nothing more is read.
    request.body = received.substr(headerEnd + 4);
    while (request.body.size() < bodyLength)
    {
        const ssize_t count = recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        request.body.append(buffer, static_cast<size_t>(count));
    }

    LoopbackRoute route;
    bool found = false;
    {
        // The request is logged before the answer goes out, so a client holding its response finds
        // the request in the log. The route is copied so that the pauses and sends below run
        // without the lock.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
        const std::string path = request.target.substr(0, request.target.find('?'));
        // The search does not stop at a match: when a path was routed twice, the later route wins.
        for (const auto& entry : m_Routes)
            if (entry.first == path)
            {
                route = entry.second;
                found = true;
            }
    }
    if (!found)
    {
        route.status = 404;
        route.body = "not found";
    }
    else if (!route.user.empty())
    {
        const std::string* authorization = FindHTTPHeader(request.headers, "Authorization");
        // The header must match exactly: user "a" with password "b" needs "Basic YTpi".
        if (authorization == nullptr || *authorization != "Basic " + Base64(route.user + ":" + route.password))
        {
            // Starting from a fresh route keeps the scripted headers, stall and pieces out of the
            // challenge.
            route = LoopbackRoute();
            route.status = 401;
            route.headers.emplace_back("WWW-Authenticate", "Basic realm=\"loopback\"");
            route.body = "denied";
        }
    }
    if (route.stallSeconds > 0.0 && !Pause(route.stallSeconds))
        return;
    std::string response = "HTTP/1.1 " + std::to_string(route.status) + " " + GetHTTPReasonPhrase(route.status) + "\r\n";
    for (const auto& header : route.headers)
        response += header.first + ": " + header.second + "\r\n";
    if (route.announceLength)
        response += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    if (!SendAll(client, response.data(), response.size()))
        return;
    // A 10-byte body with pieceSize 4 goes out as 4, 4 and 2 bytes, with the pause before the
    // second and the third.
    const size_t piece = route.pieceSize > 0 ? route.pieceSize : std::max<size_t>(route.body.size(), 1);
    for (size_t at = 0; at < route.body.size(); at += piece)
    {
        if (at > 0 && route.pauseSeconds > 0.0 && !Pause(route.pauseSeconds))
            return;
        if (!SendAll(client, route.body.data() + at, std::min(piece, route.body.size() - at)))
            return;
    }
}

// Turns every three bytes into four digits of six bits and pads a short last group: "Ma" becomes
// "TWE=".
std::string LoopbackHTTPServer::Base64(const std::string& text)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (size_t i = 0; i < text.size(); i += 3)
    {
        // The unsigned cast keeps bytes above 127 from being sign-extended into the other bytes of
        // the triple.
        const unsigned int a = static_cast<unsigned char>(text[i]);
        const unsigned int b = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const unsigned int c = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        const unsigned int triple = (a << 16) | (b << 8) | c;
        encoded += kDigits[(triple >> 18) & 63];
        encoded += kDigits[(triple >> 12) & 63];
        encoded += i + 1 < text.size() ? kDigits[(triple >> 6) & 63] : '=';
        encoded += i + 2 < text.size() ? kDigits[triple & 63] : '=';
    }
    return encoded;
}
