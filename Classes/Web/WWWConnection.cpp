#include "Classes/Web/WWWConnection.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Classes/Web/iPhoneWWW.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Network/ConnectionService.h"
#include "Platform/Network/HTTPReasonPhrase.h"
#include "Platform/Network/URLText.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr size_t kUnannouncedCapacity = 1024;

const TamsoWWWRequestDefaultProvider s_DefaultProvider;

std::map<std::string, WWWNamedClass>& Registry()
{
    static std::map<std::string, WWWNamedClass> registry = [] {
        std::map<std::string, WWWNamedClass> entries;
        entries["TamsoWWWConnectionDelegate"].makeDelegate = [] {
            return OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork>(
                TAMSO_NEW_OWNED(TamsoWWWConnectionDelegate, kMemNetwork)());
        };
        entries["TamsoWWWConnectionSelfSignedCertDelegate"].makeDelegate = [] {
            return OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork>(
                TAMSO_NEW_OWNED(TamsoWWWConnectionSelfSignedCertDelegate, kMemNetwork)().release());
        };
        entries["TamsoWWWRequestDefaultProvider"].requestProvider = &s_DefaultProvider;
        return entries;
    }();
    return registry;
}

std::string s_DelegateClass = "TamsoWWWConnectionSelfSignedCertDelegate";
std::string s_ProviderClass = "TamsoWWWRequestDefaultProvider";

// Collects a blocking transfer's outcome.
class ResultCollector : public URLConnectionDelegate
{
public:
    void DidReceiveResponse(URLConnection&, const URLResponse& received) override { response = received; }
    void DidReceiveData(URLConnection&, const char* bytes, size_t length) override { data.append(bytes, length); }
    void DidFinishLoading(URLConnection&) override { ended = true; }
    void DidFail(URLConnection&, const std::string& description) override
    {
        error = description;
        ended = true;
    }

    URLResponse response;
    std::string data;
    std::string error;
    bool ended = false;
};
}

void RegisterWWWClass(const std::string& name, WWWNamedClass entry)
{
    Registry()[name] = std::move(entry);
}

const WWWNamedClass* FindWWWClass(const std::string& name)
{
    const auto found = Registry().find(name);
    return found != Registry().end() ? &found->second : nullptr;
}

void SetWWWConnectionDelegateClass(const std::string& name)
{
    s_DelegateClass = name;
}

const std::string& GetWWWConnectionDelegateClass()
{
    return s_DelegateClass;
}

void SetWWWRequestProviderClass(const std::string& name)
{
    s_ProviderClass = name;
}

const std::string& GetWWWRequestProviderClass()
{
    return s_ProviderClass;
}

URLRequest TamsoWWWRequestDefaultProvider::AllocRequestForHTTPMethod(const char* method, const std::string& url,
                                                                     const WWWRequestHeaders& headers) const
{
    URLRequest request;
    request.method = method;
    request.url = url;
    request.headers.assign(headers.begin(), headers.end());
    return request;
}

OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork> TamsoWWWConnectionDelegate::NewDelegateWithCStringURL(const char* url,
                                                                                                       iPhoneWWW* owner)
{
    const WWWNamedClass* named = FindWWWClass(s_DelegateClass);
    if (named == nullptr || !named->makeDelegate)
    {
        LogStringToConsole("You MUST subclass TamsoWWWConnectionDelegate", 0, __FILE__, __LINE__, kAssert);
        return nullptr;
    }
    OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork> delegate = named->makeDelegate();
    delegate->InitWithURL(url != nullptr ? url : "", owner);
    return delegate;
}

std::optional<URLRequest> TamsoWWWConnectionDelegate::NewRequestForHTTPMethod(const char* method, const std::string& url,
                                                                             const WWWRequestHeaders& headers)
{
    const WWWNamedClass* named = FindWWWClass(s_ProviderClass);
    if (named == nullptr || named->requestProvider == nullptr)
    {
        LogStringToConsole("You MUST implement TamsoWWWRequestProvider protocol", 0, __FILE__, __LINE__, kAssert);
        return std::nullopt;
    }
    return named->requestProvider->AllocRequestForHTTPMethod(method, url, headers);
}

void TamsoWWWConnectionDelegate::InitWithURL(const std::string& url, iPhoneWWW* owner)
{
    const URLWithoutUserInfo split = SplitURLUserInfo(url);
    m_URL = split.url;
    m_User = split.user;
    m_Password = split.password;
    m_HasUser = split.hasUser;
    m_Owner = owner;
}

void TamsoWWWConnectionDelegate::Start(ConnectionService& service, URLRequest request)
{
    request.user = m_User;
    request.password = m_Password;
    request.hasCredentials = m_HasUser;
    m_Connection = std::make_unique<URLConnection>(service, std::move(request), *this);
}

void TamsoWWWConnectionDelegate::DidReceiveResponse(URLConnection& connection, const URLResponse& response)
{
    m_Status = 200;
    bool hasHeaderText = false;
    if (response.isHTTP)
    {
        m_ResponseHeader.clear();
        m_ResponseHeader.reserve(1024);
        for (const auto& header : response.headers)
            m_ResponseHeader += header.first + ": " + header.second + "\n";
        hasHeaderText = true;
        m_Status = response.status;
        // A length past the 32-bit range counts as not announced.
        m_EstimatedLength = response.expectedLength < 0 || response.expectedLength > INT32_MAX
                                ? 0
                                : static_cast<int32_t>(response.expectedLength);
    }
    iPhoneWWW& owner = *m_Owner;
    if (m_Status < 200 || m_Status > 299)
    {
        owner.m_Done = true;
        char status[16];
        std::snprintf(status, sizeof(status), "%d: ", m_Status);
        owner.m_Error = std::string(status) + GetHTTPReasonPhrase(m_Status);
        connection.Cancel();
    }
    owner.m_ResponseReceived = true;
    owner.m_ExpectedLength = m_EstimatedLength;
    if (hasHeaderText)
        owner.m_ResponseHeaders.assign(m_ResponseHeader.data(), m_ResponseHeader.size());
}

void TamsoWWWConnectionDelegate::DidReceiveData(URLConnection& connection, const char* bytes, size_t length)
{
    if (length == 0)
        return;
    iPhoneWWW& owner = *m_Owner;
    if (m_Data.size() + length > static_cast<size_t>(INT32_MAX))
    {
        connection.Cancel();
        owner.Fail("The download is larger than 2147483647 bytes");
        owner.FeedWebStream(true);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(owner.m_PartialDataLock);
        if (!m_HasData)
        {
            m_Data.reserve(m_EstimatedLength > 0 ? static_cast<size_t>(m_EstimatedLength) : kUnannouncedCapacity);
            m_HasData = true;
        }
        m_Data.append(bytes, length);
    }
    const double received = static_cast<double>(m_Data.size());
    const double elapsed = std::max(GetTimeSinceStartup() - owner.m_StartTime, 0.1);
    owner.m_ETA = std::max(static_cast<double>(m_EstimatedLength) - received, 0.0) / (received / elapsed);
    owner.FeedWebStream(false);
    if (m_ShouldAbort)
        connection.Cancel();
}

void TamsoWWWConnectionDelegate::DidSendBodyData(URLConnection&, uint64_t totalWritten, uint64_t totalExpected)
{
    if (totalExpected > 0)
        m_Owner->m_UploadProgress = static_cast<float>(totalWritten) / static_cast<float>(totalExpected);
}

void TamsoWWWConnectionDelegate::DidFinishLoading(URLConnection&)
{
    m_Connection.reset();
    m_Owner->m_Done = true;
    m_Owner->FeedWebStream(true);
}

void TamsoWWWConnectionDelegate::DidFail(URLConnection&, const std::string& description)
{
    m_Owner->Fail(description);
    m_Owner->FeedWebStream(true);
}

void TamsoWWWConnectionDelegate::DidReceiveAuthenticationChallenge(URLConnection& connection,
                                                                   const URLAuthenticationChallenge& challenge)
{
    if (!HandleAuthenticationChallenge(connection, challenge))
        URLConnectionDelegate::DidReceiveAuthenticationChallenge(connection, challenge);
}

bool TamsoWWWConnectionSelfSignedCertDelegate::HandleAuthenticationChallenge(URLConnection& connection,
                                                                            const URLAuthenticationChallenge& challenge)
{
    if (challenge.kind != kChallengeServerTrust)
        return false;
    connection.CancelChallenge();
    return true;
}

void CustomSendAsynchronousRequest(URLRequest request, const std::function<void(std::function<void()>)>& queue,
                                   AsynchronousRequestHandler handler)
{
    queue([request = std::move(request), handler = std::move(handler)] {
        RunLoop loop(kRunLoopRealTime);
        ConnectionService service(loop);
        ResultCollector result;
        URLConnection connection(service, request, result);
        while (!result.ended && loop.HasScheduledWork())
            loop.RunTurn();
        handler(result.response, result.data, result.error);
    });
}
