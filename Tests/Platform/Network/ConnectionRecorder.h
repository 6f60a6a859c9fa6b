#pragma once

#include <functional>
#include <string>

#include "Platform/Application/RunLoop.h"
#include "Platform/Network/ConnectionService.h"
#include "Platform/Network/URLConnection.h"

// A delegate that writes what it is told into a trace: "R200" for a response, "D" for each
// piece of body bytes, "U" for upload progress, "F" for the finish and "E" for a failure.
class ConnectionRecorder : public URLConnectionDelegate
{
public:
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override
    {
        trace += "R" + std::to_string(response.status);
        this->response = response;
        if (onResponse)
            onResponse(connection);
    }
    void DidReceiveData(URLConnection& connection, const char* bytes, size_t length) override
    {
        trace += "D";
        body.append(bytes, length);
        if (onData)
            onData(connection);
    }
    void DidSendBodyData(URLConnection&, uint64_t written, uint64_t expected) override
    {
        if (trace.empty() || trace.back() != 'U')
            trace += "U";
        uploaded = written;
        uploadExpected = expected;
    }
    void DidFinishLoading(URLConnection&) override
    {
        trace += "F";
        ended = true;
    }
    void DidFail(URLConnection&, const std::string& description) override
    {
        trace += "E";
        error = description;
        ended = true;
    }

    std::string trace;
    URLResponse response;
    std::string body;
    std::string error;
    uint64_t uploaded = 0;
    uint64_t uploadExpected = 0;
    bool ended = false;
    std::function<void(URLConnection&)> onResponse;
    std::function<void(URLConnection&)> onData;
};

// Turns the loop until the condition holds or the loop has nothing left to do.
inline void TurnUntil(RunLoop& loop, const std::function<bool()>& condition)
{
    while (!condition() && loop.HasScheduledWork())
        loop.RunTurn();
}
