/*
 * Checks UTF-8 to UTF-16 conversion at three levels: the core, which moves source and target
 * pointers and tells why it stopped; the buffer form, which gives a success flag and a unit count;
 * and the string forms, which work on an array. A separate table covers what the scripting runtime
 * can read, where a cut-off end is refused although the buffer form merely drops it. Two helpers
 * turn pointers and counts into vectors so that results compare directly.
 */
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
    // One unit per byte is enough room: sequences of one to three bytes give one unit, four bytes
    // give two. The extra element keeps the buffer from being empty for empty input, and the fill
    // value exposes a unit that is counted but not written.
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
    // The core advances both pointers as it converts. The distance each has moved becomes the
    // number of bytes consumed and the number of units kept.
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
    // F0 9F 98 80 carries U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D and
    // lower ten bits 0x200 are added to 0xD800 and 0xDC00, giving the pair D83D DE00.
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
    // A sequence cut off by the end is told apart from an illegal one. In both cases the source
    // stays at the lead byte, so a caller can see where the trouble starts.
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
    // The array still holds the two units of the call before; a failed conversion must leave it
    // empty, not with old content.
    EXPECT_FALSE(ConvertUTF8StringToUTF16Array("\xC0\x80", units));
    EXPECT_TRUE(units.empty());

    dynamic_array<uint16_t> appended;
    appended.push_back('>');
    // This form adds behind what the array already holds, unlike the one above, which dropped its
    // earlier units.
    ConvertUTF8StringToUTF16("\xE2\x82\xAC", appended);
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[0], '>');
    EXPECT_EQ(appended[1], 0x20AC);
}

// The scripting runtime's reading: the announced length counts, the following bytes do not.
TEST(UnicodeConversion, ScriptReadableUTF8FollowsTheLeadBytesAndTheValue)
{
    // E0 80 AF and C0 AF both carry the value 0x2F, but only the two-byte form is refused as
    // overlong. ED A0 80 makes 0xD800, a surrogate, and is refused for its value.
    const struct
    {
        // A string with its own length, since a plain literal would end at the embedded zero of
        // the second row.
        std::string bytes;
        bool readable;
    } cases[] = {
        {"", true},
        {std::string("a\0b", 3), true},
        {"caf\xC3\xA9", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xED\x9F\xBF", true},                   // below the surrogates
        {"\xF4\x8F\xBF\xBF", true},               // U+10FFFF
        {"\xE0\x80\xAF", true},                   // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", true},               // overlong four-byte form
        {"\xC3\x28", true},                       // no continuation byte
        {"\xE2\x28\xA1", true},
        {"\x80", false},                          // a continuation byte first
        {"\xC0\xAF", false},                      // overlong two-byte forms
        {"\xC1\xBF", false},
        {"\xED\xA0\x80", false},                  // surrogates
        {"\xED\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false},              // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},          // five and six bytes make more
        {"\xFC\x84\x80\x80\x80\x80", false},
        {"\xFE", false},
        {"\xFF", false},
        {"ab\xE2\x82", false},                    // cut off at the end
        {"\xC3\xA9\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsScriptReadableUTF8(c.bytes.data(), c.bytes.size()), c.readable) << testing::PrintToString(c.bytes);
}
