/*
 * Downloads from a loopback HTTP server through the transport that CreateWWW finds in the
 * WWWTransport seam. The fixture supplies the run loop, the shared connection service and the
 * server, and a test adds the transport, which occupies the seam for as long as it lives. The
 * transport must therefore exist before CreateWWW is called. The download then advances inside
 * BlockUntilDone, and its results are read before Release. The last test does without the fixture
 * and checks the seam itself.
 */
#include <gtest/gtest.h>

#include "Classes/Web/iPhoneWWWTransport.h"
#include "LogCapture.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Network/ConnectionService.h"
#include "Runtime/Streaming/FileStream.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/LoopbackHTTPServer.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace
{
class TransportDownloads : public testing::Test
{
protected:
    TransportDownloads() { ConnectionService::SetShared(&m_Service); }
    // This body runs before the members are destroyed, so the shared pointer is cleared while
    // m_Service still exists.
    ~TransportDownloads() override { ConnectionService::SetShared(nullptr); }

    // Declaration order matters: m_Service is constructed from m_Loop, so the loop must come
    // first, and it is then also destroyed after the service.
    RunLoop m_Loop{kRunLoopRealTime};
    ConnectionService m_Service{m_Loop};
    LoopbackHTTPServer m_Server;
};

std::vector<uint8_t> PackedBundle(const std::string& member, size_t size)
{
    std::vector<uint8_t> bytes(size);
    // i * 7 alone would repeat every 256 bytes once cut to eight bits; i / 251 shifts the pattern.
    // Byte 0 is 0, while byte 256 is 1792 + 1, which leaves 1.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    WebStreamPackDefinition definition;
    definition.lzmaPreset = 1;
    definition.dictionarySize = 1 << 20;
    definition.members.push_back(WebStreamMember{member, bytes});
    std::vector<uint8_t> stream;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed pack is recorded
    // here and the caller still gets the stream.
    EXPECT_TRUE(PackWebStream(definition, stream, error)) << error;
    return stream;
}

std::vector<std::string> MemberNames(WebStream& stream)
{
    std::vector<std::string> names;
    FileStream* const files = stream.GetFileStream();
    if (files == nullptr)
        return names;
    // Held until the function returns; the names are copied into strings, so the result stays
    // valid after the unlock.
    const Mutex::AutoLock lock(files->GetMutex());
    for (const FileStreamEntry& entry : files->GetEntries())
        names.emplace_back(entry.name.c_str());
    return names;
}

TEST_F(TransportDownloads, APackedBundleDownloadsIntoAWebStreamAndPlainBytesStayData)
{
    const std::vector<uint8_t> packed = PackedBundle("CAB-crate", 20000);
    struct Case
    {
        const char* path;
        std::string body;
        bool webStream;
    };
    const Case cases[] = {
        {"/bundle.tamsoweb", std::string(packed.begin(), packed.end()), true},
        {"/plain.txt", std::string(3000, 'x'), false},
    };
    const iPhoneWWWTransport transport;
    for (const Case& test : cases)
    {
        LoopbackRoute route;
        route.body = test.body;
        route.pieceSize = 1000;
        m_Server.Route(test.path, route);
        WWWRequest request;
        // request.url is only a pointer, so the text needs a named string that outlives the
        // CreateWWW call.
        const std::string url = m_Server.URL(test.path);
        request.url = url.c_str();
        WWW* const download = CreateWWW(request);
        ASSERT_NE(download, nullptr);
        EXPECT_FALSE(download->IsDone()) << "nothing arrives outside the loop";
        download->BlockUntilDone();
        EXPECT_EQ(download->GetType(), 1);
        EXPECT_TRUE(download->IsDownloadDone()) << test.path;
        EXPECT_TRUE(download->IsDataComplete()) << test.path;
        EXPECT_EQ(download->GetError(), nullptr);
        // For the bundle this is the packed size that travelled, not the 20000 bytes of its
        // member.
        EXPECT_EQ(download->GetSize(), static_cast<int>(test.body.size()));
        EXPECT_FALSE(download->IsWritingToCache());
        WebStream* const stream = download->GetWebStream();
        ASSERT_EQ(stream != nullptr, test.webStream) << test.path;
        if (stream != nullptr)
        {
            EXPECT_FALSE(stream->HasError()) << stream->GetError().c_str();
            EXPECT_TRUE(download->IsDone());
            EXPECT_EQ(download->GetStreamTotalSize(), static_cast<int>(stream->GetHeader().completeFileSize));
            EXPECT_EQ(MemberNames(*stream), std::vector<std::string>{"CAB-crate"});
        }
        download->Release();
    }
}

TEST_F(TransportDownloads, TheRequestsPostDataAndHeaderLinesReachTheServer)
{
    LoopbackRoute route;
    route.body = "posted";
    m_Server.Route("/post", route);
    const iPhoneWWWTransport transport;
    const std::string url = m_Server.URL("/post");
    const uint8_t body[] = {'a', 'b', 'c'};
    WWWRequest request;
    request.url = url.c_str();
    request.postData = body;
    request.postLength = sizeof(body);
    // The lines differ on purpose: one ends in CRLF, one has a tab after its colon, and one has no
    // colon. The values must arrive without the carriage return or the tab.
    request.headers = "X-One: 1\r\nX-Two:\ttwo\nno colon here\n";
    WWW* const download = CreateWWW(request);
    download->BlockUntilDone();
    EXPECT_TRUE(download->IsDataComplete());
    const LoopbackRequest received = m_Server.GetRequests().back();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, "abc");
    ASSERT_NE(FindHTTPHeader(received.headers, "X-One"), nullptr);
    EXPECT_EQ(*FindHTTPHeader(received.headers, "X-One"), "1");
    ASSERT_NE(FindHTTPHeader(received.headers, "X-Two"), nullptr);
    EXPECT_EQ(*FindHTTPHeader(received.headers, "X-Two"), "two");
    download->Release();
}

TEST(TransportInstallation, TheTransportIsHandedOverForItsLifetime)
{
    EXPECT_EQ(Seams::Get<WWWTransport>(), nullptr);
    {
        // The inner scope ends the transport's life before the checks that expect an empty seam.
        const iPhoneWWWTransport transport;
        EXPECT_EQ(Seams::Get<WWWTransport>(), &transport);
    }
    EXPECT_EQ(Seams::Get<WWWTransport>(), nullptr);
    LogCapture log;
    WWWRequest request;
    request.url = "http://127.0.0.1:1/none";
    EXPECT_EQ(CreateWWW(request), nullptr);
    EXPECT_TRUE(log.Contains("No download transport is installed")) << log.Text();
}
}
