/*
 * Feeds URLs to an application on a virtual loop and checks which are accepted, what is logged for
 * the refused ones and that the accepted ones are recorded instead of started. The second test
 * checks the reason text directly.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/RunLoop.h"

TEST(URLOpening, OnlyWebAndMailURLsAreOpenedAndHeadlessTheyAreRecorded)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/a b", true},
        {"http://example.org/", true},
        {"HTTP://example.org/", true},
        {"mailto:someone@example.org", true},
        {"-x", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"no scheme", false},
        {"", false},
        {"http://example.org/\nsecond", false},
    };
    RunLoop loop(kRunLoopVirtualTime);
    Application application(loop);
    std::vector<std::string> expected;
    for (const Case& test : cases)
    {
        // A fresh capture for each URL, so the refusal logged for one case cannot satisfy the
        // check of the next.
        LogCapture log;
        EXPECT_EQ(application.OpenURL(test.url), test.opened) << test.url;
        EXPECT_EQ(log.Contains("is not opened"), !test.opened) << test.url;
        if (test.opened)
            expected.push_back(test.url);
    }
    // Comparing whole vectors also checks the order and that the text is recorded unchanged, with
    // its space or upper-case scheme.
    EXPECT_EQ(application.GetRecordedURLs(), expected);
    EXPECT_FALSE(loop.HasScheduledWork()) << "nothing was started";
}

TEST(URLOpening, TheCheckNamesItsReason)
{
    EXPECT_EQ(CheckOpenableURL("-x"), "it starts with '-'");
    EXPECT_EQ(CheckOpenableURL("ftp://host/"), "only http, https and mailto URLs are opened");
    EXPECT_EQ(CheckOpenableURL("https://host/"), "");
}
