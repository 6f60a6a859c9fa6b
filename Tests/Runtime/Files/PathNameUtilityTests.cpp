/*
 * Checks the path functions as pure string operations; no file or folder is touched. Most tests
 * run a table of inputs and expected results in a loop and print the failing input. The tables
 * also fix the edge cases: empty strings, doubled or trailing slashes, and dots in folder names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Files/PathNameUtility.h"

namespace
{
// The fields change their role with the table: second is the other operand for joining, but the
// first of two expected results in the splitting tests.
struct PathCase
{
    const char* first;
    const char* second;
    const char* expected;
};

TEST(AppendPathName, JoinsWithExactlyOneSlash)
{
    // An empty side adds no slash. Where both sides bring one, a single slash is dropped:
    // "/data//" and "/x" give "/data//x", so doubled slashes already in the left part stay.
    const PathCase cases[] = {
        {"a", "b", "a/b"},       {"a/", "b", "a/b"},       {"a", "/b", "a/b"},   {"a/", "/b", "a/b"},
        {"", "b", "b"},          {"a", "", "a"},           {"", "", ""},         {"", "/b", "/b"},
        {"a/", "", "a/"},        {"/data//", "/x", "/data//x"}, {"/", "/", "/"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(AppendPathName(c.first, c.second), c.expected) << c.first << " + " << c.second;
}

TEST(AppendPathNameExtension, AddsADotOnlyForAnExtension)
{
    EXPECT_EQ(AppendPathNameExtension("level0", "assets"), "level0.assets");
    EXPECT_EQ(AppendPathNameExtension("level0", ""), "level0");
    EXPECT_EQ(AppendPathNameExtension("", "txt"), ".txt");
}

TEST(PathNameExtension, IsReadFromTheLastComponentOnly)
{
    // A dot in a folder name does not count. A leading dot does, so ".hidden" is all extension and
    // removing it leaves "a/". A trailing dot gives an empty extension but is still removed.
    const PathCase cases[] = {
        // path, extension, path without extension
        {"a/b.txt", "txt", "a/b"},
        {"a.dir/b", "", "a.dir/b"},
        {"a/b.tar.gz", "gz", "a/b.tar"},
        {"a/.hidden", "hidden", "a/"},
        {"noext", "", "noext"},
        {"trailing.", "", "trailing"},
        {"", "", ""},
    };
    for (const PathCase& c : cases)
    {
        EXPECT_EQ(GetPathNameExtension(c.first), c.second) << c.first;
        EXPECT_EQ(DeletePathNameExtension(c.first), c.expected) << c.first;
    }
}

TEST(LastPathNameComponent, SplitsAtTheLastSlash)
{
    // The slash at the split belongs to neither part, so "/root" leaves an empty rest and not "/".
    const PathCase cases[] = {
        // path, last component, the rest
        {"a/b/c", "c", "a/b"},
        {"a/b/", "", "a/b"},
        {"name", "name", ""},
        {"/root", "root", ""},
        {"", "", ""},
    };
    for (const PathCase& c : cases)
    {
        EXPECT_EQ(GetLastPathNameComponent(c.first), c.second) << c.first;
        EXPECT_EQ(DeleteLastPathNameComponent(c.first), c.expected) << c.first;
    }
    const char text[] = "x/y/zz";
    // The result points into the given text, and only the given length is searched: 3 covers "x/y"
    // and yields offset 2, while 1 covers no slash and yields the start.
    EXPECT_EQ(GetLastPathNameComponentPtr(text, 6), text + 4);
    EXPECT_EQ(GetLastPathNameComponentPtr(text, 3), text + 2);
    EXPECT_EQ(GetLastPathNameComponentPtr(text, 1), text);
}

TEST(SplitString, SkipsEmptyPieces)
{
    const std::string text = "//a/bc//d/";
    // Leading, doubled and trailing separators give no empty pieces, so three remain.
    const PathNameList pieces = SplitString(text.data(), text.size(), '/');
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces[1], "bc");
    EXPECT_EQ(pieces[2], "d");
    EXPECT_TRUE(SplitString("", 0, '/').empty());
    EXPECT_EQ(SplitString("abc", 3, ',').size(), 1u);
}

TEST(IsPathInFolder, MatchesWholeComponentsIgnoringCase)
{
    // A bare prefix is not enough: "Assets/TexturesOld" starts with "Assets/Textures" but is
    // another component. A folder counts as inside itself, and the empty folder contains every
    // path.
    const struct
    {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"Assets/Textures/a.png", "assets/textures", true},
        {"Assets/Textures/a.png", "Assets/Textures/", true},
        {"Assets/Textures", "Assets/Textures", true},
        {"Assets/TexturesOld/a.png", "Assets/Textures", false},
        {"Assets", "Assets/Textures", false},
        {"Other/a.png", "Assets", false},
        {"anything", "", true},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathInFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

TEST(NormalizePathForPlatform, KeepsThePath)
{
    // The backslash must survive, being an ordinary character in file names here.
    EXPECT_EQ(NormalizePathForPlatform("a\\b/C"), "a\\b/C");
}
}
