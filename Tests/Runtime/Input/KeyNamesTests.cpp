/*
 * Checks the two-way mapping between key names and key codes. Tables of samples test each
 * direction by itself, and a sweep over the codes then ties the two together.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/KeyNames.h"

namespace
{
struct KeyName
{
    const char* name;
    int key;
};

class KeyNameLookup : public testing::TestWithParam<KeyName> {};

TEST_P(KeyNameLookup, NameGivesCode)
{
    EXPECT_EQ(StringToKey(GetParam().name), GetParam().key);
}

// Lookup is case-sensitive: "a" is 97 while "A" is unknown and gives 0. Blocks of keys are
// numbered in a row, so "world 95" is 160 + 95 = 255 and "joystick 11 button 19" is 330 + 11 * 20
// + 19 = 569.
INSTANTIATE_TEST_SUITE_P(Table, KeyNameLookup,
                         testing::Values(KeyName{"left ctrl", 306}, KeyName{"a", 97}, KeyName{"A", 0}, KeyName{"", 0},
                                         KeyName{"[0]", 256}, KeyName{"0", 48}, KeyName{"backspace", 8},
                                         KeyName{"space", 32}, KeyName{"@", 64}, KeyName{"`", 96},
                                         KeyName{"delete", 127}, KeyName{"world 95", 255}, KeyName{"enter", 271},
                                         KeyName{"page down", 281}, KeyName{"f15", 296}, KeyName{"right super", 312},
                                         KeyName{"undo", 322}, KeyName{"mouse 6", 329},
                                         KeyName{"joystick button 0", 330}, KeyName{"joystick 4 button 7", 417},
                                         KeyName{"joystick 11 button 19", 569}, KeyName{"Left Ctrl", 0}));

class KeyCodeLookup : public testing::TestWithParam<KeyName> {};

TEST_P(KeyCodeLookup, CodeGivesName)
{
    EXPECT_EQ(KeyToString(GetParam().key), GetParam().name);
}

// Codes without a name give an empty string, whether they fall in a gap, like 65 and 297, or
// outside the range, like -1 and 570.
INSTANTIATE_TEST_SUITE_P(Table, KeyCodeLookup,
                         testing::Values(KeyName{"", 0}, KeyName{"", 7}, KeyName{"", 37}, KeyName{"", 65},
                                         KeyName{"", 90}, KeyName{"", 123}, KeyName{"", 159}, KeyName{"", 297},
                                         KeyName{"", 570}, KeyName{"", -1}, KeyName{"joystick button 0", 330},
                                         KeyName{"joystick 1 button 1", 351}, KeyName{"joystick 11 button 19", 569},
                                         KeyName{"world 0", 160}, KeyName{"[9]", 265}, KeyName{"mouse 0", 323}));

TEST(KeyNames, EveryNamedCodeRoundTripsAndTheTableHolds478Names)
{
    int named = 0;
    // The sweep starts below 0 and runs past 569, so a stray name outside the range would change
    // the count.
    for (int key = -10; key < 700; ++key)
    {
        const EngineString name = KeyToString(key);
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(StringToKey(name), key) << name.c_str();
    }
    EXPECT_EQ(named, 478);
}

// A repeated call must neither lose entries nor add them twice.
TEST(KeyNames, InitializingAgainKeepsTheTables)
{
    InitializeKeyNames();
    EXPECT_EQ(StringToKey("left shift"), 304);
}
}
