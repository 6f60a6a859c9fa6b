#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/UnicodeConversion.h"

namespace
{
struct Converted
{
    bool result = false;
    std::vector<uint16_t> units;
};

Converted Convert(const std::string& bytes)
{
    std::vector<uint16_t> target(bytes.size() + 1, 0xAAAA);
    size_t count = 99;
    Converted converted;
    converted.result = ConvertUTF8toUTF16(bytes.data(), bytes.size(), target.data(), count);
    converted.units.assign(target.begin(), target.begin() + static_cast<long>(count));
    return converted;
}

ConversionResult Core(const std::string& bytes, size_t room, size_t& consumed, std::vector<uint16_t>& units)
{
    units.assign(room, 0);
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes.data());
    uint16_t* target = units.data();
    const ConversionResult result =
        ConvertUTF8toUTF16Core(&source, source + bytes.size(), &target, units.data() + room, kLenientConversion);
    consumed = static_cast<size_t>(source - reinterpret_cast<const uint8_t*>(bytes.data()));
    units.resize(static_cast<size_t>(target - units.data()));
    return result;
}
}

TEST(UnicodeConversion, WellFormedAndIllFormedSequences)
{
    struct Case
    {
        const char* bytes;
        bool result;
        std::vector<uint16_t> units;
    };
    const Case cases[] = {
        {"\xC3\xA9", true, {0x00E9}},
        {"a\xC3", true, {'a'}},                            // cut off at the end: dropped
        {"\xC0\x80", false, {}},                           // overlong
        {"\xED\xA0\x80", false, {}},                       // a surrogate is illegal, not replaced
        {"\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"\xE2\x82\xAC!", true, {0x20AC, '!'}},
        {"\xF4\x90\x80\x80", false, {}},                   // above U+10FFFF
        {"ok\x80", false, {}},                             // a stray continuation byte
        {"\xF8\x88\x80\x80\x80", false, {}},               // five-byte form
    };
    for (const Case& c : cases)
    {
        const Converted converted = Convert(c.bytes);
        EXPECT_EQ(converted.result, c.result) << c.bytes;
        EXPECT_EQ(converted.units, c.units) << c.bytes;
    }
}

TEST(UnicodeConversion, CoreResultsAndPositions)
{
    size_t consumed = 0;
    std::vector<uint16_t> units;
    EXPECT_EQ(Core("\xC3", 4, consumed, units), kSourceExhausted);
    EXPECT_EQ(consumed, 0u);
    EXPECT_EQ(Core("\xED\xA0\x80", 4, consumed, units), kSourceIllegal);
    EXPECT_EQ(consumed, 0u);

    // Room for one unit only: both positions stay at the pair's lead byte.
    EXPECT_EQ(Core("a\xF0\x9F\x98\x80", 2, consumed, units), kTargetExhausted);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(units, std::vector<uint16_t>{'a'});
    EXPECT_EQ(Core("ab", 1, consumed, units), kTargetExhausted);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(Core("\xF0\x9F\x98\x80", 2, consumed, units), kConversionOK);
    EXPECT_EQ(consumed, 4u);
}

TEST(UnicodeConversion, StringFormsSizeAndAppend)
{
    dynamic_array<uint16_t> units;
    EXPECT_TRUE(ConvertUTF8StringToUTF16Array("h\xC3\xA9", units));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1], 0x00E9);
    EXPECT_FALSE(ConvertUTF8StringToUTF16Array("\xC0\x80", units));
    EXPECT_TRUE(units.empty());

    dynamic_array<uint16_t> appended;
    appended.push_back('>');
    ConvertUTF8StringToUTF16("\xE2\x82\xAC", appended);
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[0], '>');
    EXPECT_EQ(appended[1], 0x20AC);
}
