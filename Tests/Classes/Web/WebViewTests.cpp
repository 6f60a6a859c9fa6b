#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Web/WebViewController.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Display/InterfaceState.h"
#include "Platform/Display/Touch.h"
#include "Platform/Display/Window.h"
#include "Platform/Network/ConnectionService.h"
#include "Support/LoopbackHTTPServer.h"

namespace
{
class WebPages : public testing::Test
{
protected:
    WebPages()
    {
        ConnectionService::SetShared(&m_Service);
        InterfaceState::Reset();
        InterfaceState::SetKeyWindow(&m_Window);
        InterfaceState::SetStatusBarHidden(true);
    }
    ~WebPages() override
    {
        InterfaceState::Reset();
        ConnectionService::SetShared(nullptr);
    }
    void Settle()
    {
        while (m_Loop.HasScheduledWork())
            m_Loop.RunTurn();
    }
    bool InWindow(const View& view) const
    {
        const auto& subviews = m_Window.GetSubviews();
        return std::find(subviews.begin(), subviews.end(), &view) != subviews.end();
    }

    RunLoop m_Loop{kRunLoopRealTime};
    ConnectionService m_Service{m_Loop};
    LoopbackHTTPServer m_Server;
    Window m_Window{Rectf(0.0f, 0.0f, 320.0f, 480.0f)};
};

class LoadRecorder : public WebViewDelegate
{
public:
    void WebViewDidStartLoad(WebView&) override { trace += "S"; }
    void WebViewDidFinishLoad(WebView&) override { trace += "F"; }
    void WebViewDidFailLoad(WebView&, const std::string& error) override { trace += "E(" + error + ")"; }
    std::string trace;
};

TEST_F(WebPages, TheWebViewFetchesThePageAndTellsItsDelegate)
{
    LoopbackRoute page;
    page.body = "<html>hello</html>";
    m_Server.Route("/page", page);
    WebView view(Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    LoadRecorder recorder;
    view.SetDelegate(&recorder);
    view.LoadRequest(m_Server.URL("/page"));
    EXPECT_TRUE(view.IsLoading());
    Settle();
    EXPECT_EQ(recorder.trace, "SF");
    EXPECT_EQ(view.GetPageText(), "<html>hello</html>");
    view.LoadRequest(m_Server.URL("/missing"));
    Settle();
    EXPECT_EQ(recorder.trace, "SFSE(404: Not Found)");
}

TEST_F(WebPages, TheControllerLaysOutItsPageAndButton)
{
    WebViewController controller;
    EXPECT_EQ(controller.GetWebView().GetFrame(), Rectf(0.0f, 16.0f, 320.0f, 432.0f));
    EXPECT_EQ(controller.GetCloseButton().GetFrame(), Rectf(0.0f, 448.0f, 320.0f, 32.0f));
    EXPECT_STREQ(controller.GetCloseButton().GetTitle().c_str(), "Close");
    EXPECT_EQ(controller.GetCloseButton().GetButtonType(), kButtonTypeRoundedRect);
    EXPECT_TRUE(controller.GetWebView().ScalesPageToFit());
    EXPECT_EQ(controller.GetWebView().GetBackgroundColor().r, 1.0f);
}

TEST_F(WebPages, AFailedLoadShowsTheErrorPageAndCloseTakesItAway)
{
    WebViewController controller;
    controller.Load(m_Server.URL("/nothing-here"));
    EXPECT_TRUE(InWindow(controller.GetWebView()));
    EXPECT_TRUE(InWindow(controller.GetCloseButton()));
    EXPECT_FALSE(InterfaceState::IsStatusBarHidden());
    Settle();
    EXPECT_EQ(controller.GetWebView().GetPageText(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>404: Not Found</font></center></html>");
    controller.Close();
    EXPECT_FALSE(InWindow(controller.GetWebView()));
    EXPECT_FALSE(InWindow(controller.GetCloseButton()));
    EXPECT_TRUE(InterfaceState::IsStatusBarHidden());
}

TEST_F(WebPages, AnUnreachableServerFailsWithTheConnectionLayersText)
{
    WebViewController controller;
    controller.Load("http://127.0.0.1:1/");
    Settle();
    EXPECT_EQ(controller.GetWebView().GetPageText(), WebViewErrorPage("Could not connect to the server."));
}

TEST_F(WebPages, TappingCloseAfterAFailedLoadRemovesTheErrorPage)
{
    WebViewController controller;
    controller.Load(m_Server.URL("/nothing-here"));
    Settle();
    Button& close = controller.GetCloseButton();
    Touch touch(&close, Vector2f(160.0f, 460.0f), 0.0);
    TouchSet touches(1, &touch);
    DeliverTouches(close, kTouchPhaseBegan, touches, touches);
    touch.Update(kTouchPhaseEnded, Vector2f(160.0f, 462.0f), 0.1);
    DeliverTouches(close, kTouchPhaseEnded, touches, touches);
    EXPECT_FALSE(InWindow(controller.GetWebView()));
    EXPECT_FALSE(InWindow(close));
    EXPECT_TRUE(InterfaceState::IsStatusBarHidden());
}
}
