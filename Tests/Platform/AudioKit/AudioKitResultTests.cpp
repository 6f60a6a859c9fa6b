/*
 * Checks the mapping from result codes to error texts, and the numeric values of five codes that
 * must not shift when the enumeration is edited.
 */
#include <gtest/gtest.h>
#include <string>

#include "Platform/AudioKit/AudioKitResult.h"

using namespace AudioKit;

TEST(AudioKitResult, EveryResultOfTheKitHasItsOwnText)
{
    const Result results[] = {kResultBadCommand, kResultChannelAlloc, kResultFileCouldNotSeek, kResultFileEndOfData, kResultFormat,
                              kResultInvalidParam, kResultNotReady, kResultInvalidHandle, kResultOutputInit};
    for (const Result result : results)
    {
        // Compares the characters, not the pointers. Each text is held against the unknown and the
        // OK text, not against the other results' texts.
        EXPECT_STRNE(ErrorText(result), "Unknown error.") << result;
        EXPECT_STRNE(ErrorText(result), ErrorText(kResultOK)) << result;
    }
}

TEST(AudioKitResult, CodesWithoutATextAreUnknownErrors)
{
    for (const int code : {4, 99, -1, 1000})
        EXPECT_STREQ(ErrorText(code), "Unknown error.") << code;
}

TEST(AudioKitResult, TheCodesTheEngineNamesKeepTheirValues)
{
    EXPECT_EQ(kResultFileCouldNotSeek, 20);
    EXPECT_EQ(kResultFileEndOfData, 22);
    EXPECT_EQ(kResultFormat, 25);
    EXPECT_EQ(kResultInvalidParam, 37);
    EXPECT_EQ(kResultNotReady, 54);
}
