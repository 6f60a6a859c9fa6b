#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/Network/DataURL.h"
#include "Platform/Network/HTTPReasonPhrase.h"
#include "Platform/Network/URLText.h"

TEST(URLUserInfo, TheUserAndPasswordLeaveEveryOtherPartAsItWas)
{
    struct Case
    {
        const char* url;
        const char* stripped;
        const char* user;
        const char* password;
        bool hasUser;
    };
    const Case cases[] = {
        {"http://u:p@127.0.0.1:8080/a?q=1#f", "http://127.0.0.1:8080/a?q=1#f", "u", "p", true},
        {"https://name@host/x", "https://host/x", "name", "", true},
        {"http://a%40b:p%3Aq@host", "http://host", "a@b", "p:q", true},
        {"http://host/a@b", "http://host/a@b", "", "", false},
        {"file:///tmp/x", "file:///tmp/x", "", "", false},
        {"not a url", "not a url", "", "", false},
    };
    for (const Case& test : cases)
    {
        const URLWithoutUserInfo split = SplitURLUserInfo(test.url);
        EXPECT_EQ(split.url, test.stripped) << test.url;
        EXPECT_EQ(split.user, test.user) << test.url;
        EXPECT_EQ(split.password, test.password) << test.url;
        EXPECT_EQ(split.hasUser, test.hasUser) << test.url;
    }
}

TEST(PercentDecoding, AMalformedEscapeFailsAStrictDecodeAndStaysInALenientOne)
{
    struct Case
    {
        std::string text;
        std::string lenient;
        std::optional<std::string> strict;
    };
    const Case cases[] = {
        {"", "", ""},
        {"a%41b%2f", "aAb/", "aAb/"},
        {"%00x", std::string("\0x", 2), std::string("\0x", 2)},
        {"100%", "100%", std::nullopt},
        {"%4", "%4", std::nullopt},
        {"%zz%41", "%zzA", std::nullopt},
        {"%%41", "%A", std::nullopt},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(PercentDecode(test.text, PercentEscapes::kLenient), test.lenient) << test.text;
        EXPECT_EQ(PercentDecode(test.text, PercentEscapes::kStrict), test.strict) << test.text;
    }
}

TEST(URLOrigin, SchemeHostAndPortWithTheDefaultPorts)
{
    EXPECT_EQ(GetURLOrigin("HTTP://Host.Example/a"), "http://host.example:80");
    EXPECT_EQ(GetURLOrigin("https://u:p@host/a?b"), "https://host:443");
    EXPECT_EQ(GetURLOrigin("http://127.0.0.1:81/"), "http://127.0.0.1:81");
    EXPECT_EQ(GetURLOrigin("http://[::1]:9/"), "http://[::1]:9");
    EXPECT_NE(GetURLOrigin("http://host:80/"), GetURLOrigin("https://host/"));
    EXPECT_EQ(GetURLOrigin("mailto:a@b"), "");
    EXPECT_TRUE(IsLoopbackURL("http://127.0.0.1:5/x"));
    EXPECT_TRUE(IsLoopbackURL("http://localhost/x"));
    EXPECT_TRUE(IsLoopbackURL("http://[::1]:8/x"));
    EXPECT_FALSE(IsLoopbackURL("http://127.0.0.1.example.org/x"));
    EXPECT_FALSE(IsLoopbackURL("http://localhost@evil.example/x"));
}

TEST(HTTPReasonPhrases, StandardPhrasesThenTheirClass)
{
    EXPECT_STREQ(GetHTTPReasonPhrase(404), "Not Found");
    EXPECT_STREQ(GetHTTPReasonPhrase(401), "Unauthorized");
    EXPECT_STREQ(GetHTTPReasonPhrase(200), "OK");
    EXPECT_STREQ(GetHTTPReasonPhrase(503), "Service Unavailable");
    EXPECT_STREQ(GetHTTPReasonPhrase(499), "Client Error");
    EXPECT_STREQ(GetHTTPReasonPhrase(99), "Unknown");
}

TEST(DataURLs, PlainAndBase64PayloadsAndDamagedOnes)
{
    EXPECT_EQ(DecodeDataURL("data:,a%20b"), std::optional<std::string>("a b"));
    EXPECT_EQ(DecodeDataURL("data:text/plain;base64,aGVsbG8="), std::optional<std::string>("hello"));
    EXPECT_EQ(DecodeDataURL("DATA:;base64,"), std::optional<std::string>(""));
    EXPECT_FALSE(DecodeDataURL("data:;base64,a$=="));
    EXPECT_FALSE(DecodeDataURL("data:;base64,a"));
    EXPECT_FALSE(DecodeDataURL("data:,%zz"));
    EXPECT_FALSE(DecodeDataURL("data:no-comma"));
    EXPECT_FALSE(DecodeDataURL("http://x/"));
}
