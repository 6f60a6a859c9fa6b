#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Platform/Network/URLRequest.h"

class ConnectionService;
class URLConnection;
typedef void CURL;

enum URLChallengeKind
{
    // A 401 Basic challenge of the URL's own scheme, host and port, asked once per transfer.
    kChallengeHTTPBasic,
    // A server whose certificate the system's certificates do not vouch for.
    kChallengeServerTrust
};

struct URLAuthenticationChallenge
{
    URLChallengeKind kind = kChallengeHTTPBasic;
    std::string url;  // the URL that asked
};

// What a connection tells, on the main thread from the run loop, in this order: one response
// before any body byte, the body bytes, then either the finish or the failure. Upload progress
// and challenges come before the response. A connection cancelled or destroyed tells nothing
// more; a callback may cancel or destroy its connection.
class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() = default;
    // Answered before it returns through the connection's UseCredential, UseServerTrust or
    // CancelChallenge. Without an answer a Basic challenge's own response goes on as the final
    // one and an untrusted server fails the transfer. The default answers a Basic challenge with
    // the request's user and password when it has them.
    virtual void DidReceiveAuthenticationChallenge(URLConnection&, const URLAuthenticationChallenge&);
    virtual void DidReceiveResponse(URLConnection&, const URLResponse&) {}
    virtual void DidReceiveData(URLConnection&, const char* bytes, size_t length) = 0;
    virtual void DidSendBodyData(URLConnection&, uint64_t, uint64_t) {}
    virtual void DidFinishLoading(URLConnection&) = 0;
    virtual void DidFail(URLConnection&, const std::string& description) = 0;
};

// One transfer: http and https through libcurl with peer and host verification against the
// system's certificates, file URLs through libcurl's file protocol, data URLs decoded here.
// It starts when made. Main thread only.
class URLConnection
{
public:
    URLConnection(ConnectionService& service, URLRequest request, URLConnectionDelegate& delegate);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Stops the transfer; nothing more reaches the delegate.
    void Cancel();
    bool IsRunning() const { return m_Running; }
    const URLRequest& GetRequest() const { return m_Request; }

    // Answers to the challenge being told: the request again with Basic credentials, the request
    // again trusting the server, or the transfer's end with a failure.
    void UseCredential(const std::string& user, const std::string& password);
    void UseServerTrust();
    void CancelChallenge();

private:
    friend class ConnectionService;

    enum EventType
    {
        kEventResponse,
        kEventData,
        kEventUpload,
        kEventFinish,
        kEventFail,
        kEventChallenge
    };
    enum ChallengeAnswer
    {
        kAnswerNone,
        kAnswerCredential,
        kAnswerServerTrust,
        kAnswerCancel
    };
    struct Event
    {
        EventType type;
        std::string bytes;  // the body bytes, or the failure's description
        uint64_t written = 0;
        uint64_t expected = 0;
    };

    void StartTransfer();
    void StartDataURL();
    void Configure(bool withCredentials);
    void StopTransfer();
    void Queue(Event event);
    // Tells the delegate the queued events; false when the connection went during a callback.
    bool DispatchEvents();
    void TransferDone(int curlResult);
    // Holds the transfer and tells the delegate the challenge.
    void AskChallenge(URLChallengeKind kind, const std::string& url);
    void ApplyChallengeAnswer();
    void Restart(const std::string& url);

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal, int64_t uploadNow);
    bool EndOfHeaderBlock();
    void QueueResponse(URLResponse response);

    ConnectionService& m_Service;
    URLRequest m_Request;
    URLConnectionDelegate& m_Delegate;
    std::shared_ptr<bool> m_Alive;
    CURL* m_Easy = nullptr;
    void* m_HeaderList = nullptr;
    bool m_IsHTTP = false;
    bool m_Running = true;
    bool m_ResponseQueued = false;
    bool m_CredentialsSent = false;
    bool m_ServerTrusted = false;
    bool m_ChallengePending = false;
    URLAuthenticationChallenge m_Challenge;
    ChallengeAnswer m_Answer = kAnswerNone;
    // The response of a Basic challenge and its body, final when the challenge is not answered.
    URLResponse m_ChallengeResponse;
    std::string m_ChallengeBody;
    uint64_t m_LastUploadWritten = 0;
    // The header block being read, and the final response once known.
    URLResponse m_Block;
    URLResponse m_Response;
    std::deque<Event> m_Events;
};
