#include "Classes/Web/WebViewController.h"

#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Window.h"
#include "Runtime/Player/Player.h"

namespace
{
constexpr const char kErrorPageBefore[] = "<html><center><font size=+5 color='red'>An error occurred:<br>";
constexpr const char kErrorPageAfter[] = "</font></center></html>";
}

std::string WebViewErrorPage(const std::string& error)
{
    return kErrorPageBefore + error + kErrorPageAfter;
}

WebViewController::WebViewController()
    : m_WebView(Rectf(0.0f, 16.0f, 320.0f, 432.0f)), m_CloseButton(kButtonTypeRoundedRect, Rectf(0.0f, 448.0f, 320.0f, 32.0f))
{
    m_WebView.SetBackgroundColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    m_WebView.SetScalesPageToFit(true);
    m_WebView.SetDelegate(this);
    m_CloseButton.SetTitle("Close");
    m_CloseButton.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    m_CloseButton.SetTouchUpInsideAction([this](Button&) { Close(); });
}

WebViewController::~WebViewController()
{
    m_WebView.SetDelegate(nullptr);
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    if (Window* const window = InterfaceState::GetKeyWindow())
    {
        window->AddSubview(&m_WebView);
        window->AddSubview(&m_CloseButton);
    }
    InterfaceState::SetStatusBarHidden(false);
    m_WebView.LoadRequest(url);
}

void WebViewController::Close()
{
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
    InterfaceState::SetStatusBarHidden(true);
    SetPlayerPause(kPlayerRunning);
}

void WebViewController::WebViewDidFailLoad(WebView& view, const std::string& error)
{
    view.LoadHTMLString(WebViewErrorPage(error));
}
