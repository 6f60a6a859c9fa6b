/*
 * Checks that a version text is packed into one 32-bit number whose integer order is the release
 * order. From the top, the nibbles hold two digits of the major number, one each for minor, fix
 * and release type, and three for the final number.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/VersionNumber.h"

TEST(ParseVersionString, PacksEachFieldIntoItsNibbles)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    // "6.1.0b12" becomes 06, 1, 0, then 6 for b, then 012 with its decimal digits kept as nibbles.
    // Without a release letter the type is 8, the same as for f.
    const Case cases[] = {
        {"", 0},
        {"5.2.7f3", 0x05278003},
        {"6.1.0b12", 0x06106012},
        {"3.1.2p2", 0x03120002},  // unknown release letter: type 0
        {"10.1", 0x10108000},
        {"19.1.0f1", 0x19108001},
        {"7", 0x07008000},
        {"7.5", 0x07508000},
        {"7.", 0x07008000},
        {"7.5.", 0x07508000},
        {"4.0.1a123", 0x04014123},
        {"4.0.1a1234", 0x04014123},  // digits beyond three are not read
        {"4.0.1d", 0x04012000},
        {"4.0.1R4", 0x04018004},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ParseVersionString(test.text), test.expected) << '"' << test.text << '"';
}

TEST(ParseVersionString, TwoDigitMinorAndFixKeepTheirOrder)
{
    // A minor or fix above 9 is kept in its single nibble as a hex digit: 10 becomes A and 12
    // becomes C.
    EXPECT_EQ(ParseVersionString("5.10.1"), 0x05A18000u);
    EXPECT_EQ(ParseVersionString("5.1.12f2"), 0x051C8002u);
    EXPECT_GT(ParseVersionString("5.10.1"), ParseVersionString("5.9.9f9"));
    EXPECT_GT(ParseVersionString("5.11.0"), ParseVersionString("5.10.3"));
    // The fields that follow a long minor are still read.
    EXPECT_EQ(ParseVersionString("5.10.1b3") & 0xFFFF, 0x6003u);
}

TEST(ParseVersionString, LaterReleasesCompareGreater)
{
    // The last pair shows the major number outweighing the release type: 0x04708001 is less than
    // 0x05004001.
    const char* ordered[] = {"4.6.1d1", "4.6.1a1", "4.6.1b1", "4.6.1b2", "4.6.1f1", "4.6.2f1", "4.7.0f1", "5.0.0a1"};
    for (size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LT(ParseVersionString(ordered[i - 1]), ParseVersionString(ordered[i])) << ordered[i];
}
