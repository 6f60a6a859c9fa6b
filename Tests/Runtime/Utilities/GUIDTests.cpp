#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Utilities/GUID.h"

namespace
{
TEST(GUIDText, EachWordIsWrittenFromItsLowestNibbleOn)
{
    GUID guid;
    guid.data[0] = 1;
    EXPECT_EQ(std::string(GUIDToString(guid).c_str()), "1" + std::string(31, '0'));
    guid.data[0] = 0x12345678u;
    guid.data[3] = 0xABCDEF09u;
    EXPECT_EQ(std::string(GUIDToString(guid).c_str()), "87654321" + std::string(16, '0') + "90fedcba");
    char digits[33];
    digits[32] = '#';
    GUIDToHexDigits(guid, digits);
    EXPECT_EQ(digits[32], '#');
    EXPECT_EQ(std::string(digits, 32), std::string(GUIDToString(guid).c_str()));
}

TEST(GUIDText, NewGUIDsAreRandomVersionFourIdentifiers)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        const GUID guid = CreateGUID();
        seen.insert(GUIDToString(guid).c_str());
        // The version nibble lies in byte 6 of the generator's bytes, the high nibble of word 1's
        // third byte as the words lie in memory.
        EXPECT_EQ((guid.data[1] >> 20) & 0xFu, 4u);
    }
    EXPECT_EQ(seen.size(), 64u);
}
}
