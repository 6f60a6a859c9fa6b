#pragma once

#include <memory>
#include <string>

#include "Platform/Display/View.h"
#include "Platform/Network/URLConnection.h"

class ConnectionService;
class WebView;

// What a web view tells about its loads, on the main thread.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView&) {}
    virtual void WebViewDidFinishLoad(WebView&) {}
    virtual void WebViewDidFailLoad(WebView&, const std::string& error) = 0;
};

// A view that shows a page: it fetches the page through the connection layer and keeps its
// text, or takes a page of text directly. It draws nothing: there is no page renderer.
class WebView : public View, private URLConnectionDelegate
{
public:
    explicit WebView(const Rectf& frame);
    ~WebView() override;

    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    bool ScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }

    // Starts fetching the URL on the shared connection service; a load under way stops first.
    // A status outside 2xx fails the load with "status: reason".
    void LoadRequest(const std::string& url);
    // Shows the text as the page; no delegate callback.
    void LoadHTMLString(const std::string& html);
    const std::string& GetPageText() const { return m_Page; }
    bool IsLoading() const { return m_Connection != nullptr; }

private:
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const char* bytes, size_t length) override;
    void DidFinishLoading(URLConnection& connection) override;
    void DidFail(URLConnection& connection, const std::string& description) override;
    void FailLoad(const std::string& error);

    WebViewDelegate* m_Delegate = nullptr;
    bool m_ScalesPageToFit = false;
    std::unique_ptr<URLConnection> m_Connection;
    std::string m_Loading;
    std::string m_Page;
};
