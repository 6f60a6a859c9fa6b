/*
 * Pins down the preferences format byte by byte. EncodeUserDefaults turns a dictionary into text
 * with a version line, one entry per key and a closing line with count and checksum;
 * DecodeUserDefaults reads it back. One fixture serves both directions, then is cut and altered at
 * every position to show that no partial result gets out. A table of hand-written faults checks
 * which result and message each one gives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/UserDefaults/UserDefaultsFormat.h"

namespace
{
// A file by hand: one entry of each kind, a string holding a line break, keys in byte order.
const std::string kFixture = "TamsoUserDefaults 1\n"
                             "@ 4:Name 5:Maze\n\n"
                             "c 5:Sound 1\n"
                             "i 9:TopScore_ -42\n"
                             "f 6:Volume 3f000000\n"
                             "end 4 a55970e2\n";

// Must stay in step with kFixture, entry for entry. The string is "Maze" plus a line break, hence
// the length 5 and the blank line in the fixture, and 3f000000 is the bit pattern of 0.5f in
// hexadecimal.
UserDefaultsDictionary FixtureValues()
{
    UserDefaultsDictionary values;
    values.emplace("Name", UserDefaultsValue::String("Maze\n"));
    values.emplace("Sound", UserDefaultsValue::Boolean(true));
    values.emplace("TopScore_", UserDefaultsValue::Integer(-42, 'i'));
    values.emplace("Volume", UserDefaultsValue::Float(0.5f));
    return values;
}

UserDefaultsDecodeResult Decode(const std::string& bytes, UserDefaultsDictionary& values, EngineString& error)
{
    return DecodeUserDefaults(bytes, values, error);
}

TEST(UserDefaultsFormat, WritesTheDocumentedBytes)
{
    EngineString bytes;
    EncodeUserDefaults(FixtureValues(), bytes);
    EXPECT_EQ(std::string(bytes.c_str(), bytes.size()), kFixture);
}

TEST(UserDefaultsFormat, ReadsTheDocumentedBytes)
{
    UserDefaultsDictionary values;
    EngineString error;
    ASSERT_EQ(Decode(kFixture, values, error), kUserDefaultsDecoded) << error.c_str();
    EXPECT_EQ(values, FixtureValues());
}

TEST(UserDefaultsFormat, RoundTripsEveryKindExactly)
{
    UserDefaultsDictionary values;
    const char integerCodes[] = "cCsSiIlLqQ";
    // The code is part of each key, so all ten entries are distinct. The values run from 0 for 'c'
    // to -9000027 for 'Q'.
    for (size_t i = 0; i < std::strlen(integerCodes); ++i)
        values.emplace(std::string("int ") + integerCodes[i], UserDefaultsValue::Integer(-int64_t(i) * 1000003, integerCodes[i]));
    values.emplace("int64 min", UserDefaultsValue::Integer(INT64_MIN, 'q'));
    values.emplace("int64 max", UserDefaultsValue::Integer(INT64_MAX, 'q'));
    // Rounds to the smallest positive float, which a decimal text with too few digits or a flush
    // to zero would lose.
    values.emplace("float tiny", UserDefaultsValue::Float(1.0e-45f));
    values.emplace("float negative zero", UserDefaultsValue::Float(-0.0f));
    float signalingNaN;
    // All exponent bits are set, the quiet bit is clear and the fraction is not zero. The bits are
    // copied with memcpy because arithmetic could turn them into a quiet NaN.
    const uint32_t signalingNaNBits = 0x7f800001u;
    std::memcpy(&signalingNaN, &signalingNaNBits, sizeof(signalingNaN));
    values.emplace("float signaling NaN", UserDefaultsValue::Float(signalingNaN));
    values.emplace("double third", UserDefaultsValue::Real(1.0 / 3.0, 'd'));
    values.emplace("empty string", UserDefaultsValue::String(""));
    // The explicit lengths 14 and 3 keep the bytes after the embedded zero, where a plain C string
    // would end.
    values.emplace(std::string("binary \0\n\xff key", 14), UserDefaultsValue::String(std::string("a\0b", 3)));
    values.emplace("", UserDefaultsValue::String("empty key"));

    EngineString bytes;
    EncodeUserDefaults(values, bytes);
    UserDefaultsDictionary read;
    EngineString error;
    ASSERT_EQ(DecodeUserDefaults(bytes, read, error), kUserDefaultsDecoded) << error.c_str();
    // Plain float comparison would never find the NaN equal to itself, so this passes only if
    // equality of values goes by more than that.
    EXPECT_EQ(read, values);
}

TEST(UserDefaultsFormat, EveryCutShortFileIsRefused)
{
    // Runs over every proper prefix, from the empty file to the one that lacks just the final line
    // break. Each has to leave the dictionary empty and give a message.
    for (size_t length = 0; length < kFixture.size(); ++length)
    {
        UserDefaultsDictionary values;
        EngineString error;
        EXPECT_NE(Decode(kFixture.substr(0, length), values, error), kUserDefaultsDecoded) << length;
        EXPECT_TRUE(values.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(UserDefaultsFormat, EveryAlteredByteIsRefused)
{
    for (size_t at = 0; at < kFixture.size(); ++at)
    {
        std::string altered = kFixture;
        // Flipping one bit guarantees a different byte, for example '4' becomes '0'. The result
        // may be foreign or damaged depending on the place, so the test only demands that it is
        // not decoded.
        altered[at] = static_cast<char>(altered[at] ^ 0x04);
        UserDefaultsDictionary values;
        EngineString error;
        EXPECT_NE(Decode(altered, values, error), kUserDefaultsDecoded) << at;
        EXPECT_TRUE(values.empty());
    }
}

// One faulty file with the expected result. The error is a fragment that has to occur in the
// message, not the whole message.
struct RefusedCase
{
    const char* what;
    std::string bytes;
    UserDefaultsDecodeResult result;
    const char* error;
};

class UserDefaultsRefusedFile : public testing::TestWithParam<RefusedCase> {};

TEST_P(UserDefaultsRefusedFile, NamesTheFault)
{
    UserDefaultsDictionary values;
    EngineString error;
    EXPECT_EQ(Decode(GetParam().bytes, values, error), GetParam().result);
    EXPECT_NE(std::string(error.c_str()).find(GetParam().error), std::string::npos) << error.c_str();
    EXPECT_TRUE(values.empty());
}

// Many of these files end in a made-up checksum, yet expect the message for another fault, so that
// fault has to be reported before the checksum is compared. The checksum case has a correct count
// of 0, leaving nothing else to complain about. The overflow case is one above the largest signed
// 64-bit value, and the last one adds a byte to an otherwise valid file.
INSTANTIATE_TEST_SUITE_P(
    Faults, UserDefaultsRefusedFile,
    testing::Values(
        RefusedCase{"foreign", "<?xml version=\"1.0\"?>\n<plist/>\n", kUserDefaultsForeignFile, "does not begin with"},
        RefusedCase{"empty", "", kUserDefaultsForeignFile, "does not begin with"},
        RefusedCase{"newer version", "TamsoUserDefaults 2\nend 0 00000000\n", kUserDefaultsDamaged, "version 2"},
        RefusedCase{"unknown type", "TamsoUserDefaults 1\nx 1:a 1\nend 1 00000000\n", kUserDefaultsDamaged,
                    "type code"},
        RefusedCase{"keys out of order", "TamsoUserDefaults 1\ni 1:b 1\ni 1:a 1\nend 2 00000000\n",
                    kUserDefaultsDamaged, "ascending order"},
        RefusedCase{"repeated key", "TamsoUserDefaults 1\ni 1:a 1\ni 1:a 2\nend 2 00000000\n", kUserDefaultsDamaged,
                    "without repeats"},
        RefusedCase{"leading zero", "TamsoUserDefaults 1\ni 1:a 01\nend 1 00000000\n", kUserDefaultsDamaged,
                    "an integer was expected"},
        RefusedCase{"negative zero", "TamsoUserDefaults 1\ni 1:a -0\nend 1 00000000\n", kUserDefaultsDamaged,
                    "without a sign on zero"},
        RefusedCase{"integer overflow", "TamsoUserDefaults 1\nq 1:a 9223372036854775808\nend 1 00000000\n",
                    kUserDefaultsDamaged, "within 64 bits"},
        RefusedCase{"string longer than the file", "TamsoUserDefaults 1\n@ 1:a 999:x\nend 1 00000000\n",
                    kUserDefaultsDamaged, "as many bytes"},
        RefusedCase{"wrong count", "TamsoUserDefaults 1\nend 1 00000000\n", kUserDefaultsDamaged, "counts 1"},
        RefusedCase{"wrong checksum", "TamsoUserDefaults 1\nend 0 00000000\n", kUserDefaultsDamaged, "checksum"},
        RefusedCase{"bytes after the end", kFixture + "x", kUserDefaultsDamaged, "end of the file"}),
    [](const testing::TestParamInfo<RefusedCase>& info) {
        // GoogleTest does not accept spaces in the name of a parameterized test, so "leading zero"
        // becomes "leading_zero". The names have to stay unique too.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });
}
