/*
 * Exercises small text helpers: comparison, prefix test, lower-casing, number parsing, formatting
 * and hex conversion. The cases settle the edges that callers may meet, such as bytes above 0x7F,
 * numbers followed by other text, and output too long for its buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/Word.h"

TEST(StringCompare, CaseFoldingIsASCIIOnly)
{
    EXPECT_EQ(StrICmp("CVS", "cvs"), 0);
    EXPECT_LT(StrICmp("a", "B"), 0);
    EXPECT_GT(StrICmp("b", "A"), 0);
    EXPECT_LT(StrICmp("abc", "ABCD"), 0);
    // Only 'A'..'Z' fold: '[' (0x5B) compares below 'z' although 'Z' folds to 'z'.
    EXPECT_LT(StrICmp("[", "Z"), 0);
    // In Latin-1 these bytes are the two cases of one letter, but they lie outside ASCII and so
    // stay different.
    EXPECT_NE(StrICmp("\xC4", "\xE4"), 0);
    EXPECT_LT(StrICmp("\xC4", "a"), 0);  // compared as signed chars

    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_EQ(StrCmp("abd", "abc"), 1);
    EXPECT_LT(StrCmp("A", "a"), 0);
    // As a signed char 0x80 is -128, which sorts below "a" with 97.
    EXPECT_LT(StrCmp("\x80", "a"), 0);
}

TEST(StringCompare, BeginsWithComparesThePrefixBytes)
{
    EXPECT_TRUE(BeginsWith("Transform", "Trans"));
    EXPECT_TRUE(BeginsWith("Transform", ""));
    EXPECT_FALSE(BeginsWith("Trans", "Transform"));
    EXPECT_FALSE(BeginsWith("transform", "Trans"));
}

TEST(StringConversion, ToLowerChangesOnlyASCIIUpperCase)
{
    const EngineString text("MiXeD \xC4 Z[");
    EXPECT_EQ(ToLower(text), EngineString("mixed \xC4 z["));
}

TEST(StringConversion, IntegersRoundTrip)
{
    EXPECT_EQ(StringToInt("-42"), -42);
    EXPECT_EQ(StringToInt("  17abc"), 17);
    EXPECT_EQ(StringToInt("abc"), 0);
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ(IntToString(-2147483647 - 1), EngineString("-2147483648"));
}

TEST(StringConversion, SimpleStringToFloatReadsSignDigitsAndFraction)
{
    struct Case
    {
        const char* text;
        float value;
        int count;
    };
    // The count covers the characters taken, sign and point included: "-1.5x" stops at the x after
    // 4, and "12.125.5" at the second point after 6. Exponents are not read, so "1e5" is 1 with a
    // count of 1.
    const Case cases[] = {
        {"-1.5x", -1.5f, 4}, {"+2", 2.0f, 2}, {"0.25", 0.25f, 4}, {"3.", 3.0f, 2},
        {"1e5", 1.0f, 1},    {"", 0.0f, 0},   {"abc", 0.0f, 0},   {"12.125.5", 12.125f, 6},
    };
    for (const Case& test : cases)
    {
        // Starts at a value no row expects, so a count that is never written shows up, also for
        // texts without a number.
        int count = -1;
        EXPECT_EQ(SimpleStringToFloat(test.text, &count), test.value) << test.text;
        EXPECT_EQ(count, test.count) << test.text;
    }
    EXPECT_EQ(SimpleStringToFloat("7.5"), 7.5f);
}

TEST(StringConversion, ReadDecimalFloatReadsTheScannerNumberForms)
{
    struct Case
    {
        const char* text;
        float value;
        int length;
    };
    // A number may begin or end with its point. A lone minus takes one character and gives zero;
    // the comparison does not tell -0 from 0.
    const Case cases[] = {
        {"-.5", -0.5f, 3}, {".5", 0.5f, 2}, {"5.", 5.0f, 2},  {"-5", -5.0f, 2},
        {"1e5", 1.0f, 1},  {"0.1", 0.1f, 3}, {"2D", 2.0f, 1}, {"-", -0.0f, 1},
    };
    for (const Case& test : cases)
    {
        int length = -1;
        EXPECT_EQ(ReadDecimalFloat(test.text, &length), test.value) << test.text;
        EXPECT_EQ(length, test.length) << test.text;
    }
}

TEST(StringFormatting, FormatsAndCutsToTheBuffer)
{
    EXPECT_EQ(FormatString("%s-%03d", "id", 7), EngineString("id-007"));
    const std::string huge(20000, 'x');
    // Text that is too long is cut, not refused: 20000 characters go in and 10239 come back.
    EXPECT_EQ(FormatString("%s", huge.c_str()).size(), 10239u);
    EXPECT_EQ(ConcatCStrings("Game", "Object"), EngineString("GameObject"));
    EXPECT_EQ(ConcatCStrings("", ""), EngineString());
}

TEST(HexStrings, BytesToHexIsLowercaseHighNibbleFirst)
{
    const uint8_t bytes[] = {0x0f, 0xa0};
    EXPECT_EQ(BytesToHexString(bytes, 2), EngineString("0fa0"));
    // Two bytes give four digits; the fifth character proves that the buffer form writes no
    // terminator behind them.
    char buffer[5] = {'?', '?', '?', '?', '!'};
    BytesToHexString(bytes, 2, buffer);
    EXPECT_EQ(std::string(buffer, 5), "0fa0!");
}

TEST(HexStrings, HexToBytesReadsBothCases)
{
    uint8_t bytes[4] = {};
    ASSERT_TRUE(HexStringToBytes("0fA0bEeF", 4, bytes));
    EXPECT_EQ(bytes[0], 0x0f);
    EXPECT_EQ(bytes[1], 0xa0);
    EXPECT_EQ(bytes[2], 0xbe);
    EXPECT_EQ(bytes[3], 0xef);
}

TEST(HexStrings, HexToBytesRefusesNonHexAndShortText)
{
    uint8_t bytes[2] = {};
    EXPECT_FALSE(HexStringToBytes("0g", 1, bytes));
    // Two bytes need four digits and one byte needs two, so both this text and the next are too
    // short.
    EXPECT_FALSE(HexStringToBytes("ab", 2, bytes));
    EXPECT_FALSE(HexStringToBytes("a", 1, bytes));
}
