#include "Classes/Web/WebView.h"

#include "Platform/Network/ConnectionService.h"
#include "Platform/Network/HTTPReasonPhrase.h"

WebView::WebView(const Rectf& frame) : View(frame)
{
}

WebView::~WebView() = default;

void WebView::LoadRequest(const std::string& url)
{
    m_Connection.reset();
    m_Loading.clear();
    ConnectionService* const service = ConnectionService::GetShared();
    if (service == nullptr)
    {
        FailLoad("no connection service");
        return;
    }
    URLRequest request;
    request.url = url;
    URLConnectionDelegate& delegate = *this;
    m_Connection = std::make_unique<URLConnection>(*service, std::move(request), delegate);
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(*this);
}

void WebView::LoadHTMLString(const std::string& html)
{
    m_Connection.reset();
    m_Page = html;
}

void WebView::DidReceiveResponse(URLConnection&, const URLResponse& response)
{
    if (response.isHTTP && (response.status < 200 || response.status > 299))
        FailLoad(std::to_string(response.status) + ": " + GetHTTPReasonPhrase(response.status));
}

void WebView::DidReceiveData(URLConnection&, const char* bytes, size_t length)
{
    m_Loading.append(bytes, length);
}

void WebView::DidFinishLoading(URLConnection&)
{
    m_Page = std::move(m_Loading);
    m_Loading.clear();
    m_Connection.reset();
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFinishLoad(*this);
}

void WebView::DidFail(URLConnection&, const std::string& description)
{
    FailLoad(description);
}

void WebView::FailLoad(const std::string& error)
{
    m_Connection.reset();
    m_Loading.clear();
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFailLoad(*this, error);
}
