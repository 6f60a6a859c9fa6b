#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Network/URLConnection.h"
#include "Runtime/Allocator/OwnedPtr.h"

class ConnectionService;
class RunLoop;
class iPhoneWWW;

typedef std::map<std::string, std::string> WWWRequestHeaders;

// The connection delegate of one download: it keeps the URL without its user information, the
// user and password taken from it, the body received so far, and writes the response, the
// bytes, the upload progress and the end of the transfer into its download. An application
// may register a subclass under a name and choose it with SetWWWConnectionDelegateClass.
class TamsoWWWConnectionDelegate : public URLConnectionDelegate
{
public:
    TamsoWWWConnectionDelegate() = default;
    ~TamsoWWWConnectionDelegate() override = default;

    // An instance of the configured delegate class initialised with the URL and its download;
    // null, after the assertion "You MUST subclass TamsoWWWConnectionDelegate", when the
    // configured name is no delegate class.
    static OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork> NewDelegateWithCStringURL(const char* url, iPhoneWWW* owner);
    // The configured provider's request, or none after the assertion "You MUST implement
    // TamsoWWWRequestProvider protocol".
    static std::optional<URLRequest> NewRequestForHTTPMethod(const char* method, const std::string& url,
                                                            const WWWRequestHeaders& headers);

    // Takes the user and password out of the URL, then keeps the URL and the download.
    void InitWithURL(const std::string& url, iPhoneWWW* owner);
    // Starts the connection; the user and password go with it, for the URL's own challenge.
    void Start(ConnectionService& service, URLRequest request);
    // Stops the connection; nothing more reaches the download.
    void CancelConnection() { m_Connection.reset(); }
    bool IsConnectionRunning() const { return m_Connection != nullptr && m_Connection->IsRunning(); }

    const std::string& GetURL() const { return m_URL; }
    // The body so far; null before the first bytes.
    const std::string* GetData() const { return m_HasData ? &m_Data : nullptr; }
    void SetShouldAbort(bool abort) { m_ShouldAbort = abort; }

    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const char* bytes, size_t length) override;
    void DidSendBodyData(URLConnection& connection, uint64_t totalWritten, uint64_t totalExpected) override;
    void DidFinishLoading(URLConnection& connection) override;
    void DidFail(URLConnection& connection, const std::string& description) override;
    // A subclass's own answer comes first; unless it answered, a Basic challenge gets the user
    // and password taken from the URL, when it had them.
    void DidReceiveAuthenticationChallenge(URLConnection& connection,
                                           const URLAuthenticationChallenge& challenge) final;

protected:
    // A subclass answers a challenge through the connection and returns true, or returns false
    // to leave it to the default answer.
    virtual bool HandleAuthenticationChallenge(URLConnection&, const URLAuthenticationChallenge&) { return false; }

private:
    std::string m_URL;
    std::string m_User;
    std::string m_Password;
    bool m_HasUser = false;
    std::string m_Data;
    bool m_HasData = false;
    std::unique_ptr<URLConnection> m_Connection;
    iPhoneWWW* m_Owner = nullptr;
    bool m_ShouldAbort = false;
    std::string m_ResponseHeader;
    int m_Status = 0;
    int32_t m_EstimatedLength = 0;
};

// The default delegate class: it answers the server-trust challenges itself. The server's trust
// is the connection layer's peer and host verification against the system's certificates, and a
// challenge comes only from a server that failed it: the challenge is cancelled and the transfer
// ends with a failure and no body.
class TamsoWWWConnectionSelfSignedCertDelegate : public TamsoWWWConnectionDelegate
{
protected:
    bool HandleAuthenticationChallenge(URLConnection& connection, const URLAuthenticationChallenge& challenge) override;
};

// What builds the request of a download.
class TamsoWWWRequestProvider
{
public:
    virtual ~TamsoWWWRequestProvider() = default;
    // A request for the method and URL with the headers as all its header fields.
    virtual URLRequest AllocRequestForHTTPMethod(const char* method, const std::string& url,
                                                 const WWWRequestHeaders& headers) const = 0;
};

class TamsoWWWRequestDefaultProvider : public TamsoWWWRequestProvider
{
public:
    URLRequest AllocRequestForHTTPMethod(const char* method, const std::string& url,
                                         const WWWRequestHeaders& headers) const override;
};

// The classes the two settings can name: an entry may make connection delegates, provide
// requests, both or neither. The built-in entries are "TamsoWWWConnectionDelegate",
// "TamsoWWWConnectionSelfSignedCertDelegate" and "TamsoWWWRequestDefaultProvider". Main thread only.
struct WWWNamedClass
{
    std::function<OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork>()> makeDelegate;
    const TamsoWWWRequestProvider* requestProvider = nullptr;
};
void RegisterWWWClass(const std::string& name, WWWNamedClass entry);
const WWWNamedClass* FindWWWClass(const std::string& name);

// The two process-wide settings, read at each download.
void SetWWWConnectionDelegateClass(const std::string& name);
const std::string& GetWWWConnectionDelegateClass();
void SetWWWRequestProviderClass(const std::string& name);
const std::string& GetWWWRequestProviderClass();

// For plug-in code: the request runs on the queue (a function that runs a task on a queue of
// the caller's) as a blocking transfer, then the handler is called once with the response, the
// data and the error text (empty on success).
typedef std::function<void(const URLResponse& response, const std::string& data, const std::string& error)>
    AsynchronousRequestHandler;
void CustomSendAsynchronousRequest(URLRequest request, const std::function<void(std::function<void()>)>& queue,
                                   AsynchronousRequestHandler handler);
