/*
 * Reads hand-built byte streams into a script manager, compares what it writes back, and checks
 * the type tree that describes it. The fixture makes a second manager for this, so the one the
 * rest of the test program uses is not changed. Streams hold the count and references of the
 * scripts first, then the count and names of the assemblies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// A second manager beside the test bundle's, which stays in the manager context.
class MonoManagerSerialization : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read before Produce and written back after it, so whatever creation does to the slot,
        // the bundle's manager ends up there.
        Object* original = GetManagerPtrFromContext(kMonoManagerSlot);
        m_Manager = static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(kMonoManagerSlot, original);
    }
    void TearDown() override { DestroyAndDeleteObject(m_Manager); }

    // The count of bytes read must equal the whole source, so a field that is skipped or read
    // twice fails here.
    void Read(const std::vector<uint8_t>& source) { EXPECT_EQ(ReadObject(*m_Manager, source), source.size()); }
    std::vector<uint8_t> Write() { return WriteObject(*m_Manager); }

    MonoManager* m_Manager = nullptr;
};

TEST_F(MonoManagerSerialization, ReadsTheScriptSetAndAssemblyNamesCollapsingDuplicates)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 3);
    // Each reference is two integers, the id and a zero. The repeated -20 makes three entries in
    // the stream but two in the set.
    for (int32_t id : {-20, 4, -20})
    {
        AppendInt(bytes, id);
        AppendInt(bytes, 0);
    }
    AppendInt(bytes, 2);
    AppendAlignedString(bytes, "TamsoEngine.dll");
    AppendAlignedString(bytes, "Assembly-CSharp.dll");
    Read(bytes);

    ASSERT_EQ(m_Manager->GetScripts().size(), 2u);
    // The set is ordered by id, so -20 comes before 4 whatever their order in the stream.
    EXPECT_EQ(m_Manager->GetScripts().begin()->GetInstanceID(), -20);
    ASSERT_EQ(m_Manager->GetAssemblyNames().size(), 2u);
    EXPECT_EQ(m_Manager->GetAssemblyNames()[1], "Assembly-CSharp.dll");

    // Not the bytes that were read: the script count is now 2 and the duplicate is gone, while the
    // assembly names keep their order.
    std::vector<uint8_t> expected;
    AppendInt(expected, 2);
    for (int32_t id : {-20, 4})
    {
        AppendInt(expected, id);
        AppendInt(expected, 0);
    }
    AppendInt(expected, 2);
    AppendAlignedString(expected, "TamsoEngine.dll");
    AppendAlignedString(expected, "Assembly-CSharp.dll");
    EXPECT_EQ(Write(), expected);
}

TEST_F(MonoManagerSerialization, ADamagedNameCountGivesNoNames)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 0);
    // A negative count with no names behind it. The read must still consume both integers, report
    // the damage and leave the list empty.
    AppendInt(bytes, -5);
    // Created before the read, so that the message falls within the capture.
    LogCapture capture;
    Read(bytes);
    EXPECT_TRUE(m_Manager->GetAssemblyNames().empty());
    EXPECT_TRUE(capture.Contains("The script manager's assembly list is damaged (-5 names)"));
}

TEST_F(MonoManagerSerialization, TypeTreeNamesTheScriptReferencesAndAssemblyNames)
{
    TypeTree tree;
    BuildObjectTypeTree(*m_Manager, tree);
    EXPECT_EQ(tree.m_Type, "MonoManager");
    EXPECT_EQ(tree.m_Version, 2);
    // Dots lead from a field to its children: "m_Scripts.Array.data" is the element type of the
    // set.
    EXPECT_TRUE(HasTypes(tree, {{"m_Scripts", "set"},
                                {"m_Scripts.Array.data", "PPtr<MonoScript>"},
                                {"m_AssemblyNames", "vector"},
                                {"m_AssemblyNames.Array.data", "string"}}));
}
}
