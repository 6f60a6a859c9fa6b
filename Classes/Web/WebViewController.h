#pragma once

#include <string>

#include "Classes/Web/WebView.h"
#include "Platform/Display/Button.h"

// A page over the whole window with a Close button under it, for plug-in code: Load adds both
// to the key window and shows the status bar; Close takes them away, hides the status bar and
// lets the engine run again. A page that fails to load is replaced by an error page.
class WebViewController : private WebViewDelegate
{
public:
    WebViewController();
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    void Load(const std::string& url);
    // The Close button's action.
    void Close();

    WebView& GetWebView() { return m_WebView; }
    Button& GetCloseButton() { return m_CloseButton; }

private:
    void WebViewDidFailLoad(WebView& view, const std::string& error) override;

    WebView m_WebView;
    Button m_CloseButton;
};

// The error page with the error's text in place of the placeholder.
std::string WebViewErrorPage(const std::string& error);
