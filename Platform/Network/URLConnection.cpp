/*
 * Loads one URL and reports to its delegate through a queue of events. The constructor chooses by
 * scheme: a data URL is decoded on the spot, http, https and file go to libcurl, and the rest
 * queue a failure. The libcurl callbacks and TransferDone only record what happened;
 * DispatchEvents, called by the service after libcurl has returned, hands the events out in order.
 * A Basic 401 or a certificate that fails verification parks the transfer until the delegate's
 * answer restarts or ends it.
 */
#include "Platform/Network/URLConnection.h"

#include <curl/curl.h>
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/Network/ConnectionService.h"
#include "Platform/Network/DataURL.h"
#include "Platform/Network/URLText.h"

namespace
{
// What a failed transfer says, in the words of the platform's connection service.
const char* DescribeFailure(CURLcode result)
{
    switch (result)
    {
        case CURLE_OPERATION_TIMEDOUT: return "The request timed out.";
        case CURLE_COULDNT_CONNECT: return "Could not connect to the server.";
        case CURLE_COULDNT_RESOLVE_HOST: return "A server with the specified hostname could not be found.";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return "The certificate for this server is invalid.";
        case CURLE_SSL_CONNECT_ERROR: return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case CURLE_TOO_MANY_REDIRECTS: return "too many HTTP redirects";
        case CURLE_UNSUPPORTED_PROTOCOL: return "unsupported URL";
        case CURLE_URL_MALFORMAT: return "bad URL";
        case CURLE_FILE_COULDNT_READ_FILE: return "The requested URL was not found on this server.";
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE: return "The network connection was lost.";
        default: return curl_easy_strerror(result);
    }
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The announced body length: a plain decimal Content-Length without a transfer coding, else -1.
int64_t AnnouncedLength(const HTTPHeaderList& headers)
{
    const std::string* length = FindHTTPHeader(headers, "Content-Length");
    // Eighteen digits always fit an int64_t, so strtoll can't overflow. Signs, blanks and lists
    // such as "5, 5" fail the digit test and count as unknown.
    if (length == nullptr || FindHTTPHeader(headers, "Transfer-Encoding") != nullptr || length->empty() ||
        length->size() > 18 || length->find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::strtoll(length->c_str(), nullptr, 10);
}
}

// The default answer: the request's own credentials for a Basic challenge. Otherwise nothing is
// answered, which ApplyChallengeAnswer treats as a refusal.
void URLConnectionDelegate::DidReceiveAuthenticationChallenge(URLConnection& connection,
                                                              const URLAuthenticationChallenge& challenge)
{
    const URLRequest& request = connection.GetRequest();
    if (challenge.kind == kChallengeHTTPBasic && request.hasCredentials)
        connection.UseCredential(request.user, request.password);
}

URLConnection::URLConnection(ConnectionService& service, URLRequest request, URLConnectionDelegate& delegate)
    : m_Service(service), m_Request(std::move(request)), m_Delegate(delegate), m_Alive(std::make_shared<bool>(true))
{
    // Registered before anything is queued, so that the service will step and dispatch. No
    // delegate method runs inside this constructor.
    m_Service.Add(this);
    const std::string scheme = GetURLScheme(m_Request.url);
    m_IsHTTP = scheme == "http" || scheme == "https";
    if (scheme == "data")
        StartDataURL();
    else if (m_IsHTTP || scheme == "file")
        StartTransfer();
    else
        Queue(Event{kEventFail, "unsupported URL"});
}

URLConnection::~URLConnection()
{
    *m_Alive = false;
    StopTransfer();
    m_Service.Remove(this);
}

// Drops the queued events as well, so the delegate hears nothing more, neither a finish nor a
// failure. DispatchEvents may be running at this point: it finds the queue empty and stops.
void URLConnection::Cancel()
{
    StopTransfer();
    m_Events.clear();
    m_Running = false;
}

void URLConnection::UseCredential(const std::string& user, const std::string& password)
{
    m_Request.user = user;
    m_Request.password = password;
    // The answer is only noted here; DispatchEvents applies it once the delegate has returned.
    m_Answer = kAnswerCredential;
}

void URLConnection::UseServerTrust()
{
    m_Answer = kAnswerServerTrust;
}

void URLConnection::CancelChallenge()
{
    m_Answer = kAnswerCancel;
}

// Queues the same sequence as a transfer: response, data if there is any, finish. An empty payload
// such as "data:," gives a response and a finish without data.
void URLConnection::StartDataURL()
{
    const std::optional<std::string> bytes = DecodeDataURL(m_Request.url);
    if (!bytes)
    {
        Queue(Event{kEventFail, "bad URL"});
        return;
    }
    URLResponse response;
    response.url = m_Request.url;
    QueueResponse(std::move(response));
    if (!bytes->empty())
        Queue(Event{kEventData, *bytes});
    Queue(Event{kEventFinish, std::string()});
}

void URLConnection::StartTransfer()
{
    m_Easy = curl_easy_init();
    Configure(false);
    m_Service.AddTransfer(m_Easy);
}

// Sets up the easy handle, both for the first start and again for a restart. The handle must not
// be attached to the multi handle at that time, since the header list it refers to is freed and
// rebuilt.
void URLConnection::Configure(bool withCredentials)
{
    CURL* easy = m_Easy;
    curl_easy_setopt(easy, CURLOPT_URL, m_Request.url.c_str());
    // ReadDoneTransfers gets back from the easy handle to this connection through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a server can't redirect a request to a file URL.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(m_Request.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, m_ServerTrusted ? 0L : 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, m_ServerTrusted ? 0L : 2L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    // Whole seconds, rounded up and at least 1, because 0 would select libcurl's defaults: 0.2
    // gives 1 and 2.5 gives 3. The value limits the connecting phase and, with the low-speed
    // options, a stall below one byte a second; a transfer that keeps moving has no total limit.
    const long timeout = std::max(1L, static_cast<long>(std::ceil(m_Request.timeoutSeconds)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &URLConnection::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &URLConnection::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &URLConnection::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // libcurl calls the progress function only when this is switched off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    if (m_Request.method == "POST")
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Request.body.size()));
        // libcurl keeps the pointer and doesn't copy the bytes, so m_Request.body must stay
        // unchanged while the handle uses it. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_Request.body.data());
    }
    else if (m_Request.method == "GET")
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    else
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m_Request.method.c_str());

    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
    curl_slist* list = nullptr;
    bool hasExpect = false;
    for (const auto& header : m_Request.headers)
    {
        // The body's length is the layer's; a line break would smuggle a header of its own.
        if (strcasecmp(header.first.c_str(), "Content-Length") == 0 || header.first.empty() ||
            HasLineBreak(header.first) || HasLineBreak(header.second) || header.first.find(':') != std::string::npos)
            continue;
        hasExpect = hasExpect || strcasecmp(header.first.c_str(), "Expect") == 0;
        // libcurl's notation: "Name;" sends a header with an empty value, while "Name:" would
        // remove the header instead.
        const std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
        list = curl_slist_append(list, line.c_str());
    }
    if (!hasExpect)
        list = curl_slist_append(list, "Expect:");
    m_HeaderList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    // False on the first attempt: the request's credentials aren't sent until a challenge has been
    // answered.
    if (withCredentials)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, m_Request.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, m_Request.password.c_str());
    }
}

// May be called repeatedly. The handle leaves the multi handle before it is cleaned up, and the
// header list is freed only after the handle that refers to it.
void URLConnection::StopTransfer()
{
    if (m_Easy != nullptr)
    {
        m_Service.RemoveTransfer(m_Easy);
        curl_easy_cleanup(m_Easy);
        m_Easy = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
    m_HeaderList = nullptr;
}

void URLConnection::Queue(Event event)
{
    // Joins neighbouring data events, so the delegate gets one larger block per dispatch. An
    // upload event in between keeps them apart and the order intact.
    if (event.type == kEventData && !m_Events.empty() && m_Events.back().type == kEventData)
    {
        m_Events.back().bytes += event.bytes;
        return;
    }
    m_Events.push_back(std::move(event));
}

void URLConnection::QueueResponse(URLResponse response)
{
    m_Response = std::move(response);
    // Stays set from here on: OnBody now passes data through, and TransferDone won't make up a
    // response.
    m_ResponseQueued = true;
    Queue(Event{kEventResponse, std::string()});
}

// Returns false if a delegate method destroyed this connection, in which case no member may be
// touched any more.
bool URLConnection::DispatchEvents()
{
    // The local copy keeps the flag readable after the object is gone.
    const std::shared_ptr<bool> alive = m_Alive;
    while (!m_Events.empty())
    {
        // Taken off the queue before the callback, because the delegate may call Cancel, which
        // clears the queue.
        const Event event = std::move(m_Events.front());
        m_Events.pop_front();
        switch (event.type)
        {
            case kEventResponse: m_Delegate.DidReceiveResponse(*this, m_Response); break;
            case kEventData: m_Delegate.DidReceiveData(*this, event.bytes.data(), event.bytes.size()); break;
            case kEventUpload: m_Delegate.DidSendBodyData(*this, event.written, event.expected); break;
            case kEventFinish:
                // Cleared before the callback, so the delegate already sees the connection as
                // ended.
                m_Running = false;
                m_Delegate.DidFinishLoading(*this);
                break;
            case kEventFail:
                m_Running = false;
                m_Delegate.DidFail(*this, event.bytes);
                break;
            case kEventChallenge:
                // Forgets the answer to an earlier challenge, so that silence this time isn't
                // taken for it.
                m_Answer = kAnswerNone;
                m_Delegate.DidReceiveAuthenticationChallenge(*this, m_Challenge);
                // The delegate may have destroyed or cancelled the connection instead of
                // answering.
                if (*alive && m_Running)
                    ApplyChallengeAnswer();
                break;
        }
        if (!*alive)
            return false;
    }
    return true;
}

void URLConnection::TransferDone(int curlResult)
{
    char* effective = nullptr;
    curl_easy_getinfo(m_Easy, CURLINFO_EFFECTIVE_URL, &effective);
    // Copied to a string, since libcurl owns the text and StopTransfer frees it with the handle.
    const std::string url = effective != nullptr ? effective : m_Request.url;
    if (curlResult == CURLE_OK && m_ChallengePending)
    {
        AskChallenge(kChallengeHTTPBasic, url);
        return;
    }
    // Asked once at most: after the delegate has accepted the server, the same error counts as a
    // plain failure.
    if (curlResult == CURLE_PEER_FAILED_VERIFICATION && !m_ServerTrusted)
    {
        AskChallenge(kChallengeServerTrust, url);
        return;
    }
    m_ChallengePending = false;
    StopTransfer();
    if (curlResult != CURLE_OK)
    {
        Queue(Event{kEventFail, DescribeFailure(static_cast<CURLcode>(curlResult))});
        return;
    }
    // Nothing has announced a response yet, as with an empty file, for which OnBody is never
    // called. The delegate still gets one before the finish.
    if (!m_ResponseQueued)
    {
        URLResponse response;
        response.url = m_Request.url;
        QueueResponse(std::move(response));
    }
    Queue(Event{kEventFinish, std::string()});
}

void URLConnection::AskChallenge(URLChallengeKind kind, const std::string& url)
{
    // Only detached: the easy handle is kept for Restart. If the answer is no, StopTransfer frees
    // it.
    m_Service.RemoveTransfer(m_Easy);
    m_Challenge.kind = kind;
    m_Challenge.url = url;
    Queue(Event{kEventChallenge, std::string()});
}

// Three outcomes. A fitting answer restarts the transfer. A cancelled challenge, or a server trust
// not granted, ends in a failure. A Basic challenge without credentials isn't an error: the 401
// that was held back is delivered with its body like any other response.
void URLConnection::ApplyChallengeAnswer()
{
    m_ChallengePending = false;
    const bool basic = m_Challenge.kind == kChallengeHTTPBasic;
    if (basic && m_Answer == kAnswerCredential)
    {
        // Answered once, on the URL that asked.
        m_CredentialsSent = true;
        Restart(m_Challenge.url);
        return;
    }
    if (!basic && m_Answer == kAnswerServerTrust)
    {
        m_ServerTrusted = true;
        Restart(m_Challenge.url);
        return;
    }
    StopTransfer();
    if (m_Answer == kAnswerCancel || !basic)
    {
        Queue(Event{kEventFail, basic ? "cancelled" : DescribeFailure(CURLE_PEER_FAILED_VERIFICATION)});
        return;
    }
    QueueResponse(std::move(m_ChallengeResponse));
    if (!m_ChallengeBody.empty())
        Queue(Event{kEventData, std::move(m_ChallengeBody)});
    Queue(Event{kEventFinish, std::string()});
}

// Starts over on the kept handle, at the URL that asked, which after redirects can differ from the
// request's. Whatever was held from the earlier attempt is dropped first.
void URLConnection::Restart(const std::string& url)
{
    m_Block = URLResponse();
    m_ChallengeResponse = URLResponse();
    m_ChallengeBody.clear();
    Configure(m_CredentialsSent);
    // Has to follow Configure, which sets the request's original URL.
    curl_easy_setopt(m_Easy, CURLOPT_URL, url.c_str());
    m_Service.AddTransfer(m_Easy);
}

// libcurl calls this once for each header line, status lines and the closing empty line included.
// Returning anything but the full length would abort the transfer.
size_t URLConnection::OnHeader(char* data, size_t size, size_t count, void* self)
{
    URLConnection& connection = *static_cast<URLConnection*>(self);
    const size_t length = size * count;
    if (!connection.m_IsHTTP)
        return length;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0)
    {
        // A transfer can bring several header blocks, for interim replies and redirects. Starting
        // afresh at each status line keeps their headers apart.
        connection.m_Block = URLResponse();
        const size_t space = line.find(' ');
        // "HTTP/1.1 404 Not Found" gives 404, as atoi stops at the blank after the digits.
        connection.m_Block.status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
        return length;
    }
    if (line.empty())
        return connection.EndOfHeaderBlock() ? length : 0;
    const size_t colon = line.find(':');
    if (colon != std::string::npos)
        connection.m_Block.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    return length;
}

// Decides what a complete header block means: interim replies and followed redirects are passed
// over, a Basic 401 is held, and everything else becomes the response.
bool URLConnection::EndOfHeaderBlock()
{
    const int status = m_Block.status;
    char* effective = nullptr;
    curl_easy_getinfo(m_Easy, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string url = effective != nullptr ? effective : m_Request.url;
    if (status >= 100 && status < 200)
        return true;
    // Redirects are followed by libcurl; their blocks never reach the delegate.
    if (status >= 300 && status < 400 && FindHTTPHeader(m_Block.headers, "Location") != nullptr)
        return true;
    URLResponse response = std::move(m_Block);
    m_Block = URLResponse();
    response.isHTTP = true;
    response.expectedLength = AnnouncedLength(response.headers);
    response.url = url;
    // Once credentials have been sent, a further 401 goes to the delegate as an ordinary response,
    // so wrong ones can't cause an endless loop.
    if (status == 401 && !m_CredentialsSent)
    {
        // Held with its body until the delegate has answered the challenge.
        const std::string* challenge = FindHTTPHeader(response.headers, "WWW-Authenticate");
        if (challenge != nullptr && StartsWithNoCase(*challenge, "basic") &&
            GetURLOrigin(url) == GetURLOrigin(m_Request.url))
        {
            m_ChallengePending = true;
            m_ChallengeResponse = std::move(response);
            return true;
        }
    }
    QueueResponse(std::move(response));
    return true;
}

size_t URLConnection::OnBody(char* data, size_t size, size_t count, void* self)
{
    URLConnection& connection = *static_cast<URLConnection*>(self);
    const size_t length = size * count;
    if (!connection.m_ResponseQueued)
    {
        // The body of a response that is not the final one.
        if (connection.m_ChallengePending)
            connection.m_ChallengeBody.append(data, length);
        // With no response queued, an HTTP body belongs to a redirect or to a held 401. The first
        // is discarded, the second was stored above. For a file this is the first block, and the
        // response is queued ahead of it.
        if (connection.m_IsHTTP)
            return length;
        URLResponse response;
        response.url = connection.m_Request.url;
        connection.QueueResponse(std::move(response));
    }
    std::deque<Event>& events = connection.m_Events;
    // Appends straight to the last data event, with the same joining as Queue but without a
    // temporary string for each block.
    if (events.empty() || events.back().type != kEventData)
        events.push_back(Event{kEventData, std::string()});
    events.back().bytes.append(data, length);
    return length;
}

int URLConnection::OnProgress(void* self, int64_t, int64_t, int64_t uploadTotal, int64_t uploadNow)
{
    URLConnection& connection = *static_cast<URLConnection*>(self);
    // libcurl calls this often, also with nothing new. An event is queued only when there is a
    // body to send and the count has changed.
    if (uploadTotal > 0 && static_cast<uint64_t>(uploadNow) != connection.m_LastUploadWritten)
    {
        connection.m_LastUploadWritten = static_cast<uint64_t>(uploadNow);
        Event event{kEventUpload, std::string()};
        event.written = static_cast<uint64_t>(uploadNow);
        event.expected = static_cast<uint64_t>(uploadTotal);
        connection.Queue(std::move(event));
    }
    // Any other value would make libcurl abort the transfer.
    return 0;
}
