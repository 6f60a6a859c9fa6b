/*
 * Checks where an interned string keeps its text: names in the common table are pointed at without
 * allocating, while other texts live in a counted copy that several strings share. Memory use is
 * observed through the byte count of one allocator, read before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/InternedString.h"

namespace
{
constexpr MemLabelId kTestLabel = kMemFont;

// Counts the bytes of the whole allocator behind the label, so the comparisons hold only while
// nothing else allocates from it between two readings.
size_t LabelBytes()
{
    return GetMemoryManager().GetAllocator(kTestLabel)->GetAllocatedMemorySize();
}

TEST(InternedString, CommonNamesPointAtTheSharedTableEntry)
{
    ASSERT_NE(GetCommonStrings(), nullptr);
    const size_t before = LabelBytes();
    InternedString a("TextMesh", kTestLabel);
    InternedString b("TextMesh", kTestLabel);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.c_str(), GetCommonStrings()->Find("TextMesh"));
    EXPECT_FALSE(a.IsOwnedCopy());
    a.Release();
    EXPECT_STREQ(b.c_str(), "TextMesh");

    InternedString empty;
    empty.SetEmpty();
    EXPECT_EQ(empty.c_str(), GetCommonStrings()->GetEntry(0));
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_EQ(LabelBytes(), before);
}

TEST(InternedString, OtherTextsAreSharedCopiesFreedWithTheLastSharer)
{
    const size_t before = LabelBytes();
    // Kept on the heap so that the first sharer can be destroyed before the second, which must
    // keep the text alive.
    InternedString* first = new InternedString("Ball", kTestLabel);
    EXPECT_TRUE(first->IsOwnedCopy());
    EXPECT_EQ(first->GetSharerCount(), 1u);
    EXPECT_GT(LabelBytes(), before);

    InternedString second;
    second.CopyFrom(*first);
    EXPECT_EQ(second.c_str(), first->c_str());
    EXPECT_EQ(second.GetSharerCount(), 2u);
    delete first;
    EXPECT_STREQ(second.c_str(), "Ball");
    EXPECT_EQ(second.GetSharerCount(), 1u);
    second.Release();
    EXPECT_EQ(LabelBytes(), before);
    EXPECT_STREQ(second.c_str(), "");
}

TEST(InternedString, CopyingOrAssigningANameToItselfKeepsIt)
{
    InternedString name("Paddle", kTestLabel);
    InternedString& alias = name;
    name = alias;
    EXPECT_STREQ(name.c_str(), "Paddle");
    // The argument points into the text this string holds as its only sharer, so releasing the old
    // text before taking the new one would read freed memory.
    name.Assign(name.c_str(), kTestLabel);
    EXPECT_STREQ(name.c_str(), "Paddle");
    EXPECT_EQ(name.GetSharerCount(), 1u);
}

TEST(InternedString, MoreThan65535SharersDoNotWrapTheCount)
{
    InternedString original("Wall", kTestLabel);
    // 65536 copies and the original make 65537 sharers; a 16-bit count would wrap to 1 here and
    // free the text while it is still in use.
    std::vector<InternedString> sharers(65536, original);
    EXPECT_EQ(original.GetSharerCount(), 65537u);
    sharers.clear();
    EXPECT_EQ(original.GetSharerCount(), 1u);
    EXPECT_STREQ(original.c_str(), "Wall");
}
}
