/*
 * Calls the managed WebReader class and compares the text it returns, with canned answers in place
 * of a network. A test stores an Answer under a URL and then calls Start, Post or GetURL through
 * Read; the request reaches HeldTransport::Create by way of the seam. Create plays the whole
 * answer into a ScriptedDownload before it returns, so the answer has to be stored before the
 * call. Later calls such as Text, Headers and Texture work on the request that Start made, until
 * TearDown calls Forget.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppScriptingEnvironment.h"
#include "LogCapture.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/ScriptCalls.h"
#include "Support/ScriptedDownloads.h"

namespace
{
const std::string kDisposed = "System.NullReferenceException: WWW class has already been disposed.";

// A 4 x 3 RGBA picture.
const std::vector<uint8_t> kPicture = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb4, 0xf4, 0xae, 0xc6, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0x10, 0x14, 0x00, 0x00, 0x61, 0xed,
    0x17, 0xe9, 0x91, 0x6c, 0x13, 0x04, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Answers each URL with its body and header text, ended or still arriving; keeps every request.
class HeldTransport final : public WWWTransport
{
public:
    struct Answer
    {
        // With ended false the body is delivered but End is not called, which leaves the download
        // unfinished for good.
        std::vector<uint8_t> body;
        std::string headers;
        bool ended = true;
    };
    struct Request
    {
        // Kept apart from the length because a post of zero bytes is not the same as no post.
        bool hasPost = false;
        size_t postLength = 0;
        std::string headers;
    };

    HeldTransport() { Seams::Set<WWWTransport>(this); }
    ~HeldTransport() override { Seams::Set<WWWTransport>(nullptr); }

    WWW* Create(const WWWRequest& request) override
    {
        // Recorded before the lookup, so requests for URLs without an answer are kept too. Null
        // header text is stored as an empty string, since a std::string cannot be built from null.
        requests.push_back({request.postData != nullptr, request.postLength, request.headers != nullptr ? request.headers : ""});
        auto* const download = new TestSupport::ScriptedDownload(request);
        const auto found = answers.find(request.url != nullptr ? request.url : "");
        if (found == answers.end())
        {
            download->Fail("404 Not Found");
            return download;
        }
        download->SetResponseHeaders(found->second.headers);
        // An empty body makes no Deliver call at all; the download goes straight from its headers
        // to End.
        if (!found->second.body.empty())
            download->Deliver(found->second.body.data(), found->second.body.size());
        if (found->second.ended)
            download->End();
        return download;
    }

    std::map<std::string, Answer> answers;
    std::vector<Request> requests;
};

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Scripts' downloads through the held transport; textures go to a device on the recording GL.
class WebForScripts : public testing::Test
{
protected:
    void SetUp() override
    {
        {
            // Captures the log only while the device is created; the block ends it before the test
            // body runs.
            LogCapture quiet;
            m_Device = TAMSO_NEW_OWNED(GfxDeviceGLES20, kMemGfxDevice)();
        }
        SetGfxDevice(m_Device.get());
    }
    void TearDown() override
    {
        // Runs while the device is still set and the transport still installed, because the
        // fixture's members are destroyed only after TearDown.
        Read("Forget");
        SetGfxDevice(nullptr);
    }

    // Arguments follow Mono's invoke convention: strings are passed as the object itself, integers
    // as the address of a variable. A managed exception comes back as text, its type and message,
    // so tests compare failures like any other result.
    static std::string Read(const char* member, std::vector<void*> arguments = {})
    {
        return TestSupport::CallStaticText(AppScriptingTest::AppClass("WebReader"), member, std::move(arguments));
    }
    // Null stays a null reference and does not become an empty string; the post data test depends
    // on the difference.
    static MonoString* Text(const char* text) { return text != nullptr ? mono_string_new(mono_domain_get(), text) : nullptr; }

    HeldTransport m_Transport;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
};

TEST_F(WebForScripts, AnUnfinishedRequestCountsItsBytesButHasNoSizeBytesTextOrPicture)
{
    m_Transport.answers["http://host/slow"] = {Bytes("abc"), "", false};
    // Of the three numbers only the middle one counts bytes that have arrived, here the 3 of
    // "abc"; the others stay 0 until the end. The finished picture below reports 75 in all three.
    EXPECT_EQ(Read("Start", {Text("http://host/slow")}), "False|0|3|0|http://host/slow|null");
    EXPECT_EQ(Read("Text"), "TamsoEngine.TamsoException: WWW is not ready downloading yet");
    EXPECT_EQ(Read("Headers"), "TamsoEngine.TamsoException: WWW is not finished downloading yet");
    int readable = 0;
    EXPECT_EQ(Read("Texture", {&readable}), "8x8 2x2");
}

TEST_F(WebForScripts, TextDecodesInTheResponsesCharsetOrUTF8)
{
    struct Case
    {
        const char* contentType;
        std::vector<uint8_t> body;
        const char* text;
    };
    // Byte 0xe9 is e-acute in ISO-8859-1, and 0xc3 0xa9 is the same letter in UTF-8, so all cases
    // expect one text. The second adds a capital letter, quotes and a trailing parameter; the last
    // two, with an unknown charset and with no content type, must fall back to UTF-8.
    const Case cases[] = {
        {"text/plain; charset=iso-8859-1", {'c', 'a', 'f', 0xe9}, "caf\xc3\xa9"},
        {"text/plain; Charset=\"iso-8859-1\"; format=flowed", {'c', 'a', 'f', 0xe9}, "caf\xc3\xa9"},
        {"text/plain; charset=no-such-set", {'c', 'a', 'f', 0xc3, 0xa9}, "caf\xc3\xa9"},
        {nullptr, {'c', 'a', 'f', 0xc3, 0xa9}, "caf\xc3\xa9"},
    };
    for (const Case& test : cases)
    {
        // A null content type leaves the header line out altogether, instead of sending an empty
        // one.
        const std::string headers = test.contentType != nullptr ? std::string("Content-Type: ") + test.contentType + "\n" : "";
        m_Transport.answers["http://host/text"] = {test.body, "HTTP/1.1 200 OK\n" + headers, true};
        Read("Start", {Text("http://host/text")});
        EXPECT_EQ(Read("Text"), std::string(test.text) + "|True") << (test.contentType ? test.contentType : "none");
    }
    // Reads the request of the last case, which had no content type, so the status line is the
    // only entry.
    EXPECT_EQ(Read("Headers"), "STATUS=HTTP/1.1 200 OK");
}

TEST_F(WebForScripts, AFinishedPictureBecomesATextureAndTheHeadersAreParsed)
{
    m_Transport.answers["http://host/picture.png"] = {kPicture, "HTTP/1.1 200 OK\nContent-Type: image/png\nx-one: 1\nx-One: 2\nbroken\n", true};
    EXPECT_EQ(Read("Start", {Text("http://host/picture.png")}), "True|75|75|75|http://host/picture.png|null");
    // Names are put in upper case, so x-one and x-One share one key and the later value, 2, wins.
    // The line without a colon is dropped, and the entries come out in key order, not in order of
    // arrival.
    EXPECT_EQ(Read("Headers"), "CONTENT-TYPE=image/png;STATUS=HTTP/1.1 200 OK;X-ONE=2");
    int readable = 0;
    int hidden = 1;
    EXPECT_EQ(Read("Texture", {&readable}), "4x3 4x3");
    EXPECT_EQ(Read("Texture", {&hidden}), "4x3 4x3");
    EXPECT_EQ(Read("IntoNull"), "System.NullReferenceException: ");
    EXPECT_EQ(Read("Clips"), "True True") << "no audio module in this program";
    // Started only now, so the message looked for must come from LoadWeb and not from an earlier
    // call.
    LogCapture capture;
    EXPECT_EQ(Read("LoadWeb"), "asked");
    EXPECT_TRUE(capture.Contains("Requested loading tamso web file http://host/picture.png. This will only be loaded in the web player."))
        << capture.Text();
}

TEST_F(WebForScripts, ADisposedRequestRaisesOnEveryMemberAndDisposingTwiceIsHarmless)
{
    m_Transport.answers["http://host/a"] = {Bytes("a"), "", true};
    Read("Start", {Text("http://host/a")});
    EXPECT_EQ(Read("Dispose"), kDisposed);
    EXPECT_EQ(Read("State"), kDisposed);
}

TEST_F(WebForScripts, PostDataAndHeadersReachTheTransport)
{
    // No answers are stored in this test, so each download fails with the 404; the test looks only
    // at what Create recorded.
    Read("Post", {Text(nullptr), Text("")});
    Read("Post", {Text(""), Text("")});
    // The header text is a comma-separated list of names and values in turn: X-A pairs with 1,
    // while X-Odd has no value and is left out.
    Read("Post", {Text("ab"), Text("X-A,1,X-Odd")});
    // Stops the test on a wrong count, since the checks that follow index into the vector.
    ASSERT_EQ(m_Transport.requests.size(), 3u);
    EXPECT_FALSE(m_Transport.requests[0].hasPost);
    EXPECT_TRUE(m_Transport.requests[1].hasPost);
    EXPECT_EQ(m_Transport.requests[1].postLength, 0u);
    EXPECT_EQ(m_Transport.requests[2].postLength, 2u);
    EXPECT_EQ(m_Transport.requests[2].headers, "X-A: 1\n");
}

TEST_F(WebForScripts, EscapingAndTheQuickTextOfAURL)
{
    // "a b&c" escapes to "a+b%26c", with the space as a plus and the ampersand as a percent code,
    // and unescapes back again.
    EXPECT_EQ(Read("Escaping"), "True True True True a+b%26c a b&c False");
    m_Transport.answers["http://host/quick"] = {Bytes("quick"), "", true};
    m_Transport.answers["http://host/later"] = {Bytes("later"), "", false};
    EXPECT_EQ(Read("GetURL", {Text("http://host/quick")}), "[quick]");
    // The bytes of "later" have been delivered, but without an end GetURL returns empty text
    // instead of the partial body or an exception.
    EXPECT_EQ(Read("GetURL", {Text("http://host/later")}), "[]");
}
}
