#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "Classes/Web/iPhoneWWW.h"
#include "LogCapture.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Network/ConnectionService.h"
#include "Support/LoopbackHTTPServer.h"

namespace
{
class Downloads : public testing::Test
{
protected:
    Downloads() { ConnectionService::SetShared(&m_Service); }
    ~Downloads() override
    {
        for (iPhoneWWW* download : m_Downloads)
            download->Release();
        ConnectionService::SetShared(nullptr);
    }

    iPhoneWWW* Download(const std::string& url, const char* post = nullptr, int length = -1,
                        const WWWRequestHeaders& headers = WWWRequestHeaders())
    {
        iPhoneWWW* download = new iPhoneWWW(url.c_str(), post, length, headers);
        m_Downloads.push_back(download);
        return download;
    }
    void RunUntilDone(iPhoneWWW* download)
    {
        while (!download->IsDone() && m_Loop.HasScheduledWork())
            m_Loop.RunTurn();
    }
    void Settle()
    {
        while (m_Loop.HasScheduledWork())
            m_Loop.RunTurn();
    }

    RunLoop m_Loop{kRunLoopRealTime};
    ConnectionService m_Service{m_Loop};
    LoopbackHTTPServer m_Server;
    std::vector<iPhoneWWW*> m_Downloads;
};

LoopbackRoute Body(const std::string& body)
{
    LoopbackRoute route;
    route.body = body;
    return route;
}

std::string Bytes(iPhoneWWW* download)
{
    return download->GetData() != nullptr
               ? std::string(reinterpret_cast<const char*>(download->GetData()), static_cast<size_t>(download->GetSize()))
               : std::string();
}

TEST_F(Downloads, TheUserInformationLeavesTheURLAndAnswersTheChallenge)
{
    LoopbackRoute guarded = Body("inside");
    guarded.user = "u";
    guarded.password = "p";
    m_Server.Route("/a", guarded);
    const std::string port = std::to_string(m_Server.GetPort());
    iPhoneWWW* download = Download("http://u:p@127.0.0.1:" + port + "/a?q=1#f");
    EXPECT_STREQ(download->GetUrl(), ("http://127.0.0.1:" + port + "/a?q=1#f").c_str());
    RunUntilDone(download);
    EXPECT_EQ(download->GetError(), nullptr);
    EXPECT_EQ(Bytes(download), "inside");
    const std::vector<LoopbackRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/a?q=1");
    EXPECT_EQ(FindHTTPHeader(requests[0].headers, "Authorization"), nullptr);
    EXPECT_NE(FindHTTPHeader(requests[1].headers, "Authorization"), nullptr);
}

TEST_F(Downloads, RefusedCredentialsEndWithTheUnauthorizedError)
{
    LoopbackRoute guarded = Body("inside");
    guarded.user = "u";
    guarded.password = "right";
    m_Server.Route("/a", guarded);
    iPhoneWWW* download = Download(m_Server.URL("/a").insert(7, "u:wrong@"));
    RunUntilDone(download);
    EXPECT_STREQ(download->GetError(), "401: Unauthorized");
    EXPECT_EQ(m_Server.GetRequests().size(), 2u) << "answered once";
}

TEST_F(Downloads, TheMethodFollowsThePostDataAndItsLength)
{
    m_Server.Route("/m", Body("ok"));
    struct Case
    {
        const char* post;
        int length;
        const char* method;
        const char* body;
    };
    const Case cases[] = {{"abc", 0, "GET", ""}, {nullptr, 5, "GET", ""}, {"abc", -1, "GET", ""}, {"abcdef", 4, "POST", "abcd"}};
    for (const Case& test : cases)
    {
        iPhoneWWW* download = Download(m_Server.URL("/m"), test.post, test.length,
                                       WWWRequestHeaders{{"Content-Length", "999"}, {"X-Mine", "as given"}});
        RunUntilDone(download);
        const LoopbackRequest request = m_Server.GetRequests().back();
        EXPECT_EQ(request.method, test.method) << test.length;
        EXPECT_EQ(request.body, test.body) << test.length;
        EXPECT_EQ(*FindHTTPHeader(request.headers, "X-Mine"), "as given");
        if (std::string(test.method) == "POST")
            EXPECT_EQ(*FindHTTPHeader(request.headers, "Content-Length"), "4");
        else
            EXPECT_EQ(FindHTTPHeader(request.headers, "Content-Length"), nullptr);
    }
}

TEST_F(Downloads, AStatusOutside2xxIsDoneAtOnceWithItsHeadersAndNoBody)
{
    LoopbackRoute missing = Body("not here");
    missing.status = 404;
    missing.headers.emplace_back("X-A", "1");
    m_Server.Route("/gone", missing);
    iPhoneWWW* download = Download(m_Server.URL("/gone"));
    RunUntilDone(download);
    EXPECT_TRUE(download->IsDone());
    EXPECT_STREQ(download->GetError(), "404: Not Found");
    EXPECT_EQ(download->GetResponseHeaders(), "X-A: 1\nContent-Length: 8\nConnection: close\n");
    EXPECT_EQ(download->GetSize(), 0);
    EXPECT_EQ(download->GetData(), nullptr);
    Settle();
    EXPECT_EQ(download->GetSize(), 0) << "no body and no end after the refusal";
    EXPECT_STREQ(download->GetError(), "404: Not Found");
}

TEST_F(Downloads, WithoutAnAnnouncedLengthProgressAndEtaStayZero)
{
    LoopbackRoute pieces = Body(std::string(4096, 'p'));
    pieces.announceLength = false;
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.02;
    m_Server.Route("/n", pieces);
    iPhoneWWW* download = Download(m_Server.URL("/n"));
    EXPECT_FLOAT_EQ(download->GetUploadProgress(), 0.0f);
    while (!download->IsDone() && m_Loop.HasScheduledWork())
    {
        m_Loop.RunTurn();
        EXPECT_FLOAT_EQ(download->GetProgress(), 0.0f);
        EXPECT_DOUBLE_EQ(download->GetETA(), 0.0);
    }
    EXPECT_EQ(download->GetSize(), 4096);
    EXPECT_FLOAT_EQ(download->GetProgress(), 0.0f) << "also after the end";
    EXPECT_FLOAT_EQ(download->GetUploadProgress(), 1.0f);
    EXPECT_EQ(download->GetEstimatedSize(), 0);
}

TEST_F(Downloads, AnAnnouncedLengthGivesProgressAndAnEstimateUntilDone)
{
    LoopbackRoute pieces = Body(std::string(4096, 'q'));
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.05;
    m_Server.Route("/l", pieces);
    iPhoneWWW* download = Download(m_Server.URL("/l"));
    bool sawPartial = false;
    while (!download->IsDone() && m_Loop.HasScheduledWork())
    {
        m_Loop.RunTurn();
        if (download->GetSize() > 0 && download->GetSize() < 4096)
        {
            sawPartial = true;
            EXPECT_FLOAT_EQ(download->GetProgress(), download->GetSize() / 4096.0f);
            EXPECT_GT(download->GetETA(), 0.0);
        }
    }
    EXPECT_TRUE(sawPartial);
    EXPECT_FLOAT_EQ(download->GetProgress(), 1.0f);
    EXPECT_DOUBLE_EQ(download->GetETA(), 0.0);
    EXPECT_EQ(download->GetEstimatedSize(), 4096);
}

TEST_F(Downloads, ALengthPastThe32BitRangeCountsAsNotAnnounced)
{
    LoopbackRoute huge = Body("small");
    huge.announceLength = false;
    huge.headers.emplace_back("Content-Length", "3000000000");
    m_Server.Route("/huge", huge);
    iPhoneWWW* download = Download(m_Server.URL("/huge"));
    while (download->GetSize() == 0 && !download->IsDone() && m_Loop.HasScheduledWork())
        m_Loop.RunTurn();
    EXPECT_EQ(download->GetEstimatedSize(), 0);
    EXPECT_FLOAT_EQ(download->GetProgress(), 0.0f);
}

TEST_F(Downloads, ACancelStopsAtTheFirstBytesAndLeavesDoneFalse)
{
    LoopbackRoute pieces = Body(std::string(8192, 'c'));
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.05;
    m_Server.Route("/c", pieces);
    iPhoneWWW* download = Download(m_Server.URL("/c"));
    download->Cancel();
    EXPECT_FALSE(download->IsDone());
    Settle();
    EXPECT_FALSE(download->IsDone());
    EXPECT_GT(download->GetSize(), 0) << "the bytes that stopped it are kept";
    EXPECT_LT(download->GetSize(), 8192);
    EXPECT_EQ(download->GetError(), nullptr);
}

TEST_F(Downloads, DestructionStopsTheTransfer)
{
    LoopbackRoute pieces = Body(std::string(8192, 'd'));
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.05;
    m_Server.Route("/d", pieces);
    iPhoneWWW* download = new iPhoneWWW(m_Server.URL("/d").c_str(), nullptr, 0, WWWRequestHeaders());
    for (int turn = 0; turn < 5; ++turn)
        m_Loop.RunTurn();
    download->Release();
    Settle();
    EXPECT_FALSE(m_Service.HasConnections());
}

TEST_F(Downloads, AFileURLGivesItsBytesWithoutHeadersOrLength)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tamso-www-file.txt";
    std::ofstream(file, std::ios::binary) << "file contents";
    iPhoneWWW* download = Download("file://" + file.string());
    RunUntilDone(download);
    EXPECT_EQ(Bytes(download), "file contents");
    EXPECT_EQ(download->GetResponseHeaders(), "");
    EXPECT_EQ(download->GetEstimatedSize(), 0);
    EXPECT_EQ(download->GetError(), nullptr);
    std::filesystem::remove(file);
}

class NamedClasses : public Downloads
{
protected:
    ~NamedClasses() override
    {
        SetWWWConnectionDelegateClass("TamsoWWWConnectionSelfSignedCertDelegate");
        SetWWWRequestProviderClass("TamsoWWWRequestDefaultProvider");
    }
};

TEST_F(NamedClasses, ASettingNamingNoFittingClassFailsTheDownloadThroughTheAssertionEntry)
{
    RegisterWWWClass("PlainClass", WWWNamedClass());
    struct Case
    {
        const char* delegateClass;
        const char* providerClass;
        const char* message;
    };
    const Case cases[] = {
        {"PlainClass", "TamsoWWWRequestDefaultProvider", "You MUST subclass TamsoWWWConnectionDelegate"},
        {"NoSuchClass", "TamsoWWWRequestDefaultProvider", "You MUST subclass TamsoWWWConnectionDelegate"},
        {"TamsoWWWConnectionDelegate", "PlainClass", "You MUST implement TamsoWWWRequestProvider protocol"},
        {"TamsoWWWConnectionDelegate", "TamsoWWWConnectionDelegate", "You MUST implement TamsoWWWRequestProvider protocol"},
    };
    for (const Case& test : cases)
    {
        SetWWWConnectionDelegateClass(test.delegateClass);
        SetWWWRequestProviderClass(test.providerClass);
        LogCapture log;
        iPhoneWWW* download = Download(m_Server.URL("/x"));
        EXPECT_TRUE(log.Contains(test.message)) << log.Text();
        EXPECT_TRUE(download->IsDone());
        EXPECT_STREQ(download->GetError(), test.message);
    }
    EXPECT_TRUE(m_Server.GetRequests().empty());
}

class CountingDelegate : public TamsoWWWConnectionDelegate
{
public:
    static int s_Responses;
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override
    {
        ++s_Responses;
        TamsoWWWConnectionDelegate::DidReceiveResponse(connection, response);
    }
};
int CountingDelegate::s_Responses = 0;

class HeaderProvider : public TamsoWWWRequestProvider
{
public:
    URLRequest AllocRequestForHTTPMethod(const char* method, const std::string& url,
                                         const WWWRequestHeaders& headers) const override
    {
        URLRequest request = TamsoWWWRequestDefaultProvider().AllocRequestForHTTPMethod(method, url, headers);
        request.headers.emplace_back("X-Provider", "mine");
        return request;
    }
};

TEST_F(NamedClasses, AnApplicationsOwnClassesAreFoundByName)
{
    static const HeaderProvider provider;
    WWWNamedClass delegateClass;
    delegateClass.makeDelegate = [] {
        return OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork>(TAMSO_NEW_OWNED(CountingDelegate, kMemNetwork)().release());
    };
    RegisterWWWClass("CountingDelegate", delegateClass);
    WWWNamedClass providerClass;
    providerClass.requestProvider = &provider;
    RegisterWWWClass("HeaderProvider", providerClass);
    SetWWWConnectionDelegateClass("CountingDelegate");
    SetWWWRequestProviderClass("HeaderProvider");
    m_Server.Route("/own", Body("own"));
    CountingDelegate::s_Responses = 0;
    iPhoneWWW* download = Download(m_Server.URL("/own"));
    RunUntilDone(download);
    EXPECT_EQ(Bytes(download), "own");
    EXPECT_EQ(CountingDelegate::s_Responses, 1);
    EXPECT_EQ(*FindHTTPHeader(m_Server.GetRequests().back().headers, "X-Provider"), "mine");
}

// Answers Basic challenges with its own credentials and tells each piece of upload progress.
class AnsweringDelegate : public TamsoWWWConnectionDelegate
{
public:
    static int s_Challenges;
    static std::function<void(uint64_t, uint64_t)> s_OnUpload;
    void DidSendBodyData(URLConnection& connection, uint64_t written, uint64_t expected) override
    {
        TamsoWWWConnectionDelegate::DidSendBodyData(connection, written, expected);
        if (s_OnUpload)
            s_OnUpload(written, expected);
    }

protected:
    bool HandleAuthenticationChallenge(URLConnection& connection, const URLAuthenticationChallenge& challenge) override
    {
        ++s_Challenges;
        if (challenge.kind != kChallengeHTTPBasic)
            return false;
        connection.UseCredential("u", "p");
        return true;
    }
};
int AnsweringDelegate::s_Challenges = 0;
std::function<void(uint64_t, uint64_t)> AnsweringDelegate::s_OnUpload;

class AnsweringClass : public NamedClasses
{
protected:
    AnsweringClass()
    {
        WWWNamedClass delegateClass;
        delegateClass.makeDelegate = [] {
            return OwnedPtr<TamsoWWWConnectionDelegate, kMemNetwork>(
                TAMSO_NEW_OWNED(AnsweringDelegate, kMemNetwork)().release());
        };
        RegisterWWWClass("AnsweringDelegate", delegateClass);
        SetWWWConnectionDelegateClass("AnsweringDelegate");
        AnsweringDelegate::s_Challenges = 0;
    }
    ~AnsweringClass() override { AnsweringDelegate::s_OnUpload = nullptr; }
};

TEST_F(AnsweringClass, ASubclassAnswersTheChallengeBeforeTheURLsCredentials)
{
    LoopbackRoute guarded = Body("inside");
    guarded.user = "u";
    guarded.password = "p";
    m_Server.Route("/a", guarded);
    for (const char* userInfo : {"", "u:wrong@"})
    {
        iPhoneWWW* download = Download(m_Server.URL("/a").insert(7, userInfo));
        RunUntilDone(download);
        EXPECT_EQ(download->GetError(), nullptr) << userInfo;
        EXPECT_EQ(Bytes(download), "inside");
    }
    EXPECT_EQ(AnsweringDelegate::s_Challenges, 2);
    EXPECT_EQ(m_Server.GetRequests().size(), 4u);
}

TEST_F(AnsweringClass, UploadProgressIsTheFractionSentUntilTheResponse)
{
    m_Server.Route("/up", Body("ok"));
    const std::string body(16 * 1024 * 1024, 'b');
    iPhoneWWW* download = Download(m_Server.URL("/up"), body.data(), int(body.size()));
    bool sawPartial = false;
    AnsweringDelegate::s_OnUpload = [&](uint64_t written, uint64_t expected) {
        EXPECT_EQ(expected, body.size());
        EXPECT_FLOAT_EQ(download->GetUploadProgress(), float(written) / float(expected));
        sawPartial = sawPartial || (written > 0 && written < expected);
    };
    EXPECT_FLOAT_EQ(download->GetUploadProgress(), 0.0f);
    RunUntilDone(download);
    EXPECT_TRUE(sawPartial) << "a body this large goes in more than one piece";
    EXPECT_EQ(Bytes(download), "ok");
    EXPECT_FLOAT_EQ(download->GetUploadProgress(), 1.0f);
}

TEST_F(Downloads, TheAsynchronousRequestRunsOnTheGivenQueueAndAnswersOnce)
{
    m_Server.Route("/async", Body("async body"));
    URLRequest request;
    request.url = m_Server.URL("/async");
    std::thread worker;
    int calls = 0;
    std::string data;
    std::thread::id ranOn;
    CustomSendAsynchronousRequest(
        request, [&worker](std::function<void()> task) { worker = std::thread(std::move(task)); },
        [&](const URLResponse& response, const std::string& bytes, const std::string& error) {
            ++calls;
            data = bytes;
            ranOn = std::this_thread::get_id();
            EXPECT_EQ(response.status, 200);
            EXPECT_EQ(error, "");
        });
    worker.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(data, "async body");
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(HeadlessDownloads, ADownloadEndsOnTheVirtualClockFromTheRunLoopsTurns)
{
    RunLoop loop(kRunLoopVirtualTime);
    ConnectionService service(loop);
    ConnectionService::SetShared(&service);
    LoopbackHTTPServer server;
    LoopbackRoute pieces;
    pieces.body = std::string(5000, 'v');
    pieces.pieceSize = 1024;
    pieces.pauseSeconds = 0.02;
    server.Route("/v", pieces);
    iPhoneWWW* download = new iPhoneWWW(server.URL("/v").c_str(), nullptr, 0, WWWRequestHeaders());
    EXPECT_FALSE(download->IsDone()) << "nothing arrives outside the loop";
    loop.Run();
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->GetSize(), 5000);
    EXPECT_FLOAT_EQ(download->GetProgress(), 1.0f);
    download->Release();
    ConnectionService::SetShared(nullptr);
}
}
