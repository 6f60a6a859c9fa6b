/*
 * Stores values through PlayerPrefs and the preference flags and reads them back, partly through
 * the user defaults store that lies beneath both. The tests fix how a key is mapped, what happens
 * when the stored kind differs from the one asked for, and when values reach the disk. They share
 * that one process-wide store, so the fixture puts a temporary library folder around each test.
 */
#include <gtest/gtest.h>

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Settings/PlayerPrefs.h"
#include "Runtime/Settings/PreferenceFlags.h"
#include "SettingsTestHelpers.h"

namespace
{
class PlayerPrefsTest : public testing::Test
{
protected:
    TemporaryLibraryFolder m_Library;
};

TEST_F(PlayerPrefsTest, StoresEachKindUnderItsKey)
{
    EXPECT_TRUE(PlayerPrefs::SetInt("level", 12));
    EXPECT_TRUE(PlayerPrefs::SetFloat("volume", 0.75f));
    EXPECT_TRUE(PlayerPrefs::SetString("player", "Ball"));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Ball");
    for (const char* key : {"level", "volume", "player"})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;

    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    // After the deletion the caller's default comes back, here -3, a value that was not stored
    // before.
    EXPECT_EQ(PlayerPrefs::GetInt("level", -3), -3);
}

TEST_F(PlayerPrefsTest, AValueOfAnotherKindGivesTheDefault)
{
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("string", "7");
    // Nothing is converted between kinds: the int 5 does not read as 5.0 and the string "7" is not
    // parsed as a number. The defaults differ from the stored values, so a conversion would show.
    EXPECT_EQ(PlayerPrefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("int", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("float", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("string", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
}

TEST_F(PlayerPrefsTest, ValuesOtherCodeStoredReadByTheirKind)
{
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetBool("flag", true);
    // The value needs more than 32 bits. GetInt keeps the low 32 bits of 0x100000007, which is 7.
    defaults.SetObject("wide", UserDefaultsValue::Integer(0x100000007LL, 'q'));
    defaults.SetObject("double", UserDefaultsValue::Real(0.125, 'd'));
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("wide"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("double"), 0.125f);
    // A real number stays a real number for GetInt too, so the default 9 comes back and not a
    // truncated 0.
    EXPECT_EQ(PlayerPrefs::GetInt("double", 9), 9);
}

TEST_F(PlayerPrefsTest, AtSignsBecomeUnderscores)
{
    // The key is mapped on writing, reading and deleting alike, so "best@maze@1", "best_maze@1"
    // and "best_maze_1" all name one entry. Two keys that differ just in these characters
    // therefore share a value.
    PlayerPrefs::SetInt("best@maze@1", 40);
    EXPECT_NE(GetStandardUserDefaults().GetObject("best_maze_1"), nullptr);
    EXPECT_EQ(GetStandardUserDefaults().GetObject("best@maze@1"), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("best_maze@1"), 40);
    PlayerPrefs::DeleteKey("best_maze_1");
    EXPECT_FALSE(PlayerPrefs::HasKey("best@maze@1"));
    EXPECT_EQ(PlayerPrefsKeyToUserDefaultsKey("a@b c@"), "a_b c_");
}

TEST_F(PlayerPrefsTest, DeleteAllAlsoRemovesKeysOfOtherCode)
{
    PlayerPrefs::SetInt("level", 1);
    // This key goes straight into the store, past PlayerPrefs, and DeleteAll still removes it
    // because it empties the whole store.
    GetStandardUserDefaults().SetBool("statistics sent", true);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(GetStandardUserDefaults().GetKeys().empty());
}

TEST_F(PlayerPrefsTest, NothingReachesTheDiskBeforeSync)
{
    PlayerPrefs::SetString("player", "Ball");
    EXPECT_FALSE(FileExists(GetStandardUserDefaultsPath()));
    PlayerPrefs::Sync();
    EXPECT_TRUE(FileExists(GetStandardUserDefaultsPath()));
    // The store in memory is dropped after Sync, so the value read next has to come from the file.
    // Before Sync a release would lose it.
    ReleaseStandardUserDefaults();
    EXPECT_EQ(PlayerPrefs::GetString("player"), "Ball");
}
}

namespace
{
TEST_F(PlayerPrefsTest, AFlagIsExactlyYesOrNoAndAnythingElseGivesTheDefault)
{
    EXPECT_TRUE(GetPreferenceFlag("missing", true));
    EXPECT_FALSE(GetPreferenceFlag("missing", false));
    SetPreferenceFlag("sent", true);
    EXPECT_EQ(GetPreferenceString("sent"), "yes");
    EXPECT_TRUE(GetPreferenceFlag("sent", false));
    SetPreferenceFlag("sent", false);
    EXPECT_EQ(GetPreferenceString("sent"), "no");
    EXPECT_FALSE(GetPreferenceFlag("sent", true));
    // The comparison is exact, so another case, a number or an empty string does not count as a
    // flag. Both defaults are tried for each text, since one alone could not tell a default from a
    // parsed value.
    for (const char* foreign : {"Yes", "NO", "1", ""})
    {
        SetPreferenceString("sent", foreign);
        EXPECT_TRUE(GetPreferenceFlag("sent", true)) << foreign;
        EXPECT_FALSE(GetPreferenceFlag("sent", false)) << foreign;
    }
    PlayerPrefs::SetInt("number", 1);
    EXPECT_TRUE(GetPreferenceFlag("number", true));
}
}
