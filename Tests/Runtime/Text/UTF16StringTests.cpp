/*
 * Checks how a UTF16String is built from UTF-8 bytes and when it owns its buffer, by comparing
 * lengths, units and pointers.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Text/UTF16String.h"

TEST(UTF16StringTest, ValidUTF8BecomesItsCodeUnits)
{
    // U+1F600 needs a surrogate pair, so these four characters give five units.
    const UTF16String text("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    ASSERT_EQ(text.GetLength(), 5);
    EXPECT_EQ(std::u16string(text.GetText(), 5), u"a\u00e9\u20ac\U0001F600");
    EXPECT_TRUE(text.OwnsBuffer());
}

TEST(UTF16StringTest, InvalidUTF8GivesAnEmptyString)
{
    // In turn: a cut-off sequence, a lone continuation byte, an overlong form, an encoded
    // surrogate, a value above U+10FFFF, and a valid start with a cut-off end, whose "ok" is
    // dropped too.
    for (const char* bad : {"\xc3", "\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "ok\xe2\x82"})
        EXPECT_EQ(UTF16String(bad).GetLength(), 0) << bad;
}

TEST(UTF16StringTest, CopiesOwnTheirUnitsAndBorrowedStringsDoNot)
{
    const std::u16string source = u"hello";
    const UTF16String borrowed = UTF16String::Borrow(source.data(), 5);
    EXPECT_FALSE(borrowed.OwnsBuffer());
    EXPECT_EQ(borrowed.GetText(), source.data());
    const UTF16String copy(borrowed);
    EXPECT_TRUE(copy.OwnsBuffer());
    EXPECT_NE(copy.GetText(), source.data());
    EXPECT_EQ(copy, borrowed);
    EXPECT_EQ(UTF16String().GetText(), nullptr);
    EXPECT_EQ(UTF16String(""), UTF16String());
}
