/*
 * Checks how seams are listed and filled; a seam here either holds an interface pointer or watches
 * a field of a table. A static listing links five entries into the list that GetLastListedSeam
 * starts, where the tests look them up by name and compare addresses. The seams and the table are
 * shared between the tests, so a test that fills one empties it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/Seam.h"

namespace
{
class ISeamProbe
{
public:
    virtual int Answer() = 0;

protected:
    // Protected and not virtual, so nobody can delete a probe through the interface pointer a seam
    // gives back; the object stays with whoever made it.
    ~ISeamProbe() = default;
};

class SeamProbe final : public ISeamProbe
{
public:
    int Answer() override { return 42; }
};

typedef void (*SeamProbeHook)();
void SeamProbeHookBody() {}

// A field that is a list: filled while it holds an entry.
struct SeamProbeList
{
    bool IsEmpty() const { return count == 0; }
    int count = 0;
};

struct SeamProbeTable
{
    SeamProbeHook first;
    SeamProbeHook second;
    SeamProbeList list;
};

// constinit demands constant initialization, so the table, the seams and the fields are complete
// before any dynamic initialization runs, whatever the order of source files.
constinit SeamProbeTable s_SeamProbeTable = {};
constinit Seam<ISeamProbe> s_RequiredProbe{"SeamTests.required", SeamNeed::kRequired};
constinit Seam<ISeamProbe> s_OptionalProbe{"SeamTests.optional", SeamNeed::kOptional};
// Each entry is bound to a member of the table and reports its present content, so writing to the
// table is enough to fill or empty the field.
constinit SeamField<SeamProbeHook> s_ProbeHookFields[] = {
    {"SeamTests.first", SeamNeed::kRequired, s_SeamProbeTable.first},
    {"SeamTests.second", SeamNeed::kUnused, s_SeamProbeTable.second},
};
constinit SeamField<SeamProbeList> s_ProbeListField{"SeamTests.list", SeamNeed::kOptional, s_SeamProbeTable.list};
const SeamListing s_SeamProbeListing{s_RequiredProbe, s_OptionalProbe, s_ProbeHookFields, s_ProbeListField};

// Returns the first entry with this name, walking from the last listed one, or null when there is
// none.
const SeamEntry* FindListedSeam(const std::string& name)
{
    for (const SeamEntry* seam = GetLastListedSeam(); seam != nullptr; seam = seam->GetNext())
    {
        if (name == seam->GetName())
            return seam;
    }
    return nullptr;
}

struct ListedSeamCase
{
    const char* name;
    SeamNeed need;
    const SeamEntry* entry;
};
}

TEST(Seam, EverySeamAndFieldOfAListingIsWalkedOnceWithItsNeed)
{
    const ListedSeamCase cases[] = {
        {"SeamTests.required", SeamNeed::kRequired, &s_RequiredProbe},
        {"SeamTests.optional", SeamNeed::kOptional, &s_OptionalProbe},
        {"SeamTests.first", SeamNeed::kRequired, &s_ProbeHookFields[0]},
        {"SeamTests.second", SeamNeed::kUnused, &s_ProbeHookFields[1]},
        {"SeamTests.list", SeamNeed::kOptional, &s_ProbeListField},
    };
    for (const ListedSeamCase& listed : cases)
    {
        SCOPED_TRACE(listed.name);
        EXPECT_EQ(FindListedSeam(listed.name), listed.entry);
        EXPECT_EQ(listed.entry->GetNeed(), listed.need);
        // The lookup by name stops at its first match and would miss an entry linked twice, so the
        // whole list is walked and this address counted.
        int times = 0;
        for (const SeamEntry* seam = GetLastListedSeam(); seam != nullptr; seam = seam->GetNext())
            times += seam == listed.entry ? 1 : 0;
        EXPECT_EQ(times, 1);
    }
}

TEST(Seam, ASeamIsFilledFromItsSetUntilItIsEmptiedAndGivesTheInterfaceBack)
{
    SeamProbe probe;
    EXPECT_FALSE(s_RequiredProbe.IsFilled());
    EXPECT_EQ(s_RequiredProbe.Get(), nullptr);
    s_RequiredProbe.Set(&probe);
    EXPECT_TRUE(s_RequiredProbe.IsFilled());
    EXPECT_EQ(s_RequiredProbe.Get()->Answer(), 42);
    // Both seams have the same interface type, yet filling one leaves the other empty: the pointer
    // belongs to the seam object, not to the type.
    EXPECT_FALSE(s_OptionalProbe.IsFilled());
    s_RequiredProbe.Set(nullptr);
    EXPECT_FALSE(s_RequiredProbe.IsFilled());
}

TEST(Seam, ATableFieldIsFilledWhileItsPointerIsSetOrItsListHoldsAnEntry)
{
    EXPECT_FALSE(s_ProbeHookFields[0].IsFilled());
    EXPECT_FALSE(s_ProbeListField.IsFilled());
    s_SeamProbeTable.first = &SeamProbeHookBody;
    s_SeamProbeTable.list.count = 1;
    EXPECT_TRUE(s_ProbeHookFields[0].IsFilled());
    EXPECT_FALSE(s_ProbeHookFields[1].IsFilled());
    EXPECT_TRUE(s_ProbeListField.IsFilled());
    // Empties the shared table for other tests and shows that the fields follow it back.
    s_SeamProbeTable = {};
    EXPECT_FALSE(s_ProbeHookFields[0].IsFilled());
    EXPECT_FALSE(s_ProbeListField.IsFilled());
}
