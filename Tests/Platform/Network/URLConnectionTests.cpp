#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ConnectionRecorder.h"
#include "Support/LoopbackHTTPServer.h"
#include "Platform/Network/URLText.h"

namespace
{
class Connections : public testing::Test
{
protected:
    RunLoop m_Loop{kRunLoopRealTime};
    ConnectionService m_Service{m_Loop};
    LoopbackHTTPServer m_Server;
    ConnectionRecorder m_Recorder;

    std::unique_ptr<URLConnection> Start(URLRequest request)
    {
        return std::make_unique<URLConnection>(m_Service, std::move(request), m_Recorder);
    }
    void RunToEnd() { TurnUntil(m_Loop, [this] { return m_Recorder.ended; }); }
    static URLRequest Get(const std::string& url)
    {
        URLRequest request;
        const URLWithoutUserInfo split = SplitURLUserInfo(url);
        request.url = split.url;
        request.user = split.user;
        request.password = split.password;
        request.hasCredentials = split.hasUser;
        return request;
    }
};

LoopbackRoute Body(const std::string& body)
{
    LoopbackRoute route;
    route.body = body;
    return route;
}

TEST_F(Connections, CredentialsGoOnlyWithTheAnswerToTheURLsOwnChallenge)
{
    LoopbackRoute guarded = Body("secret");
    guarded.user = "u";
    guarded.password = "p";
    m_Server.Route("/a", guarded);
    const auto connection = Start(Get("http://u:p@127.0.0.1:" + std::to_string(m_Server.GetPort()) + "/a?q=1#f"));
    RunToEnd();
    EXPECT_EQ(m_Recorder.trace, "R200DF") << "the challenge never reaches the delegate";
    EXPECT_EQ(m_Recorder.body, "secret");
    const std::vector<LoopbackRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/a?q=1");
    EXPECT_EQ(FindHTTPHeader(requests[0].headers, "Authorization"), nullptr) << "nothing before the challenge";
    ASSERT_NE(FindHTTPHeader(requests[1].headers, "Authorization"), nullptr);
    EXPECT_EQ(*FindHTTPHeader(requests[1].headers, "Authorization"), "Basic dTpw");
    EXPECT_EQ(requests[1].target, "/a?q=1");
}

TEST_F(Connections, RefusedCredentialsAreNotSentAgainAndTheChallengeIsTheResponse)
{
    LoopbackRoute guarded = Body("secret");
    guarded.user = "u";
    guarded.password = "right";
    m_Server.Route("/a", guarded);
    const auto connection = Start(Get(m_Server.URL("/a").insert(7, "u:wrong@")));
    RunToEnd();
    EXPECT_EQ(m_Recorder.trace, "R401DF");
    EXPECT_EQ(m_Server.GetRequests().size(), 2u);
}

// Answers a Basic challenge as it is told to: with its own credentials, by cancelling, or not.
class AnsweringRecorder : public ConnectionRecorder
{
public:
    enum Answer
    {
        kOwnCredentials,
        kCancel,
        kNoAnswer
    };
    void DidReceiveAuthenticationChallenge(URLConnection& connection, const URLAuthenticationChallenge& challenge) override
    {
        trace += challenge.kind == kChallengeHTTPBasic ? "C" : "T";
        challengeURL = challenge.url;
        if (answer == kOwnCredentials)
            connection.UseCredential("u", "p");
        else if (answer == kCancel)
            connection.CancelChallenge();
    }
    Answer answer = kNoAnswer;
    std::string challengeURL;
};

TEST_F(Connections, TheDelegateAnswersTheURLsOwnBasicChallengeOnce)
{
    LoopbackRoute guarded = Body("secret");
    guarded.user = "u";
    guarded.password = "p";
    m_Server.Route("/a", guarded);
    struct Case
    {
        AnsweringRecorder::Answer answer;
        const char* trace;
        const char* error;
        size_t requests;
    };
    const Case cases[] = {{AnsweringRecorder::kOwnCredentials, "CR200DF", "", 2},
                          {AnsweringRecorder::kCancel, "CE", "cancelled", 1},
                          {AnsweringRecorder::kNoAnswer, "CR401DF", "", 1}};
    size_t requestsBefore = 0;
    for (const Case& test : cases)
    {
        AnsweringRecorder recorder;
        recorder.answer = test.answer;
        URLConnection connection(m_Service, Get(m_Server.URL("/a?q=1")), recorder);
        TurnUntil(m_Loop, [&] { return recorder.ended; });
        EXPECT_EQ(recorder.trace, test.trace);
        EXPECT_EQ(recorder.error, test.error);
        EXPECT_EQ(recorder.challengeURL, m_Server.URL("/a?q=1"));
        const std::vector<LoopbackRequest> requests = m_Server.GetRequests();
        EXPECT_EQ(requests.size() - requestsBefore, test.requests) << test.trace;
        if (test.answer == AnsweringRecorder::kOwnCredentials)
        {
            EXPECT_EQ(recorder.body, "secret");
            ASSERT_NE(FindHTTPHeader(requests.back().headers, "Authorization"), nullptr);
            EXPECT_EQ(*FindHTTPHeader(requests.back().headers, "Authorization"), "Basic dTpw");
        }
        requestsBefore = requests.size();
    }
}

TEST_F(Connections, RedirectsAreFollowedAndCredentialsStayWithTheirOrigin)
{
    LoopbackHTTPServer other;
    LoopbackRoute guarded = Body("elsewhere");
    guarded.user = "u";
    guarded.password = "p";
    other.Route("/b", guarded);
    LoopbackRoute redirect;
    redirect.status = 302;
    redirect.headers.emplace_back("Location", other.URL("/b"));
    m_Server.Route("/a", redirect);
    const auto connection = Start(Get(m_Server.URL("/a").insert(7, "u:p@")));
    RunToEnd();
    EXPECT_EQ(m_Recorder.trace, "R401DF") << "only the final response; the other origin's challenge is not answered";
    EXPECT_EQ(m_Recorder.response.url, other.URL("/b"));
    const std::vector<LoopbackRequest> seen = other.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(FindHTTPHeader(seen[0].headers, "Authorization"), nullptr);
}

TEST_F(Connections, TooManyRedirectsFail)
{
    LoopbackRoute loop;
    loop.status = 302;
    loop.headers.emplace_back("Location", "/loop");
    m_Server.Route("/loop", loop);
    URLRequest request = Get(m_Server.URL("/loop"));
    request.maxRedirects = 3;
    const auto connection = Start(request);
    RunToEnd();
    EXPECT_EQ(m_Recorder.trace, "E");
    EXPECT_EQ(m_Recorder.error, "too many HTTP redirects");
    EXPECT_EQ(m_Server.GetRequests().size(), 4u);
}

TEST_F(Connections, APostCarriesItsRealLengthAndTheOtherHeadersAsGiven)
{
    m_Server.Route("/post", Body("ok"));
    URLRequest request = Get(m_Server.URL("/post"));
    request.method = "POST";
    request.body = "a=1&b=2";
    request.headers = {{"Content-Length", "999"}, {"X-Name", "value with spaces"}, {"Content-Type", "text/x-test"},
                       {"X-Bad", "a\r\nInjected: yes"}};
    const auto connection = Start(request);
    RunToEnd();
    EXPECT_EQ(m_Recorder.trace, "UR200DF");
    EXPECT_EQ(m_Recorder.uploaded, 7u);
    EXPECT_EQ(m_Recorder.uploadExpected, 7u);
    const std::vector<LoopbackRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1&b=2");
    EXPECT_EQ(*FindHTTPHeader(requests[0].headers, "Content-Length"), "7");
    EXPECT_EQ(*FindHTTPHeader(requests[0].headers, "X-Name"), "value with spaces");
    EXPECT_EQ(*FindHTTPHeader(requests[0].headers, "Content-Type"), "text/x-test");
    EXPECT_EQ(FindHTTPHeader(requests[0].headers, "Injected"), nullptr);
    EXPECT_EQ(FindHTTPHeader(requests[0].headers, "X-Bad"), nullptr);
}

TEST_F(Connections, TheResponseHeadersAndTheAnnouncedLength)
{
    LoopbackRoute announced = Body("12345");
    announced.headers.emplace_back("X-One", "1");
    m_Server.Route("/len", announced);
    LoopbackRoute unannounced = Body("abc");
    unannounced.announceLength = false;
    m_Server.Route("/none", unannounced);

    const auto first = Start(Get(m_Server.URL("/len")));
    RunToEnd();
    EXPECT_EQ(m_Recorder.response.expectedLength, 5);
    EXPECT_TRUE(m_Recorder.response.isHTTP);
    ASSERT_NE(FindHTTPHeader(m_Recorder.response.headers, "X-One"), nullptr);
    EXPECT_EQ(m_Recorder.response.headers.front().first, "X-One") << "in the order sent";

    m_Recorder = ConnectionRecorder();
    const auto second = Start(Get(m_Server.URL("/none")));
    RunToEnd();
    EXPECT_EQ(m_Recorder.response.expectedLength, -1);
    EXPECT_EQ(m_Recorder.body, "abc");
}

TEST_F(Connections, FileAndDataURLsAndUnknownSchemes)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tamso-connection-file.bin";
    std::ofstream(file, std::ios::binary) << "file bytes";
    struct Case
    {
        std::string url;
        const char* trace;
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"file://" + file.string(), "R0DF", "file bytes", ""},
        {"file:///nonexistent/tamso/x", "E", "", "The requested URL was not found on this server."},
        {"data:text/plain;base64,aGk=", "R0DF", "hi", ""},
        {"data:,", "R0F", "", ""},
        {"data:;base64,@@", "E", "", "bad URL"},
        {"ftp://127.0.0.1/x", "E", "", "unsupported URL"},
        {"gopher://127.0.0.1/x", "E", "", "unsupported URL"},
    };
    for (const Case& test : cases)
    {
        m_Recorder = ConnectionRecorder();
        const auto connection = Start(Get(test.url));
        RunToEnd();
        EXPECT_EQ(m_Recorder.trace, test.trace) << test.url;
        EXPECT_EQ(m_Recorder.body, test.body) << test.url;
        EXPECT_EQ(m_Recorder.error, test.error) << test.url;
        EXPECT_FALSE(m_Recorder.response.isHTTP) << test.url;
    }
    std::filesystem::remove(file);
}

TEST_F(Connections, ARequestThatReceivesNothingTimesOut)
{
    LoopbackRoute stalled = Body("late");
    stalled.stallSeconds = 5.0;
    m_Server.Route("/stall", stalled);
    URLRequest request = Get(m_Server.URL("/stall"));
    request.timeoutSeconds = 1.0;
    const auto connection = Start(request);
    RunToEnd();
    EXPECT_EQ(m_Recorder.trace, "E");
    EXPECT_EQ(m_Recorder.error, "The request timed out.");
}

TEST_F(Connections, NothingFollowsACancelOrTheConnectionsEnd)
{
    LoopbackRoute pieces = Body(std::string(4096, 'x'));
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.05;
    m_Server.Route("/p", pieces);

    m_Recorder.onResponse = [](URLConnection& connection) { connection.Cancel(); };
    auto cancelled = Start(Get(m_Server.URL("/p")));
    TurnUntil(m_Loop, [&] { return !m_Service.HasConnections() || !cancelled->IsRunning(); });
    for (int turn = 0; turn < 20; ++turn)
        m_Loop.RunTurn();
    EXPECT_EQ(m_Recorder.trace, "R200");
    EXPECT_FALSE(cancelled->IsRunning());

    m_Recorder = ConnectionRecorder();
    std::unique_ptr<URLConnection> destroyed;
    m_Recorder.onData = [&](URLConnection&) { destroyed.reset(); };
    destroyed = Start(Get(m_Server.URL("/p")));
    TurnUntil(m_Loop, [&] { return destroyed == nullptr; });
    for (int turn = 0; turn < 20; ++turn)
        m_Loop.RunTurn();
    EXPECT_EQ(m_Recorder.trace, "R200D");
}

TEST(VirtualClockConnections, CallbacksComeFromTheRunLoopOnTheVirtualClock)
{
    RunLoop loop(kRunLoopVirtualTime);
    ConnectionService service(loop);
    LoopbackHTTPServer server;
    LoopbackRoute pieces = Body(std::string(3000, 'y'));
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.02;
    server.Route("/v", pieces);
    ConnectionRecorder recorder;
    URLRequest request;
    request.url = server.URL("/v");
    URLConnection connection(service, request, recorder);
    EXPECT_EQ(recorder.trace, "") << "nothing before the loop turns";
    loop.Run();
    EXPECT_EQ(recorder.trace.front(), 'R');
    EXPECT_EQ(recorder.trace.back(), 'F');
    EXPECT_EQ(recorder.body.size(), 3000u);
}
}
