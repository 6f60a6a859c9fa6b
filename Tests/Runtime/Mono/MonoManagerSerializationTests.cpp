#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/BuildTypeTree.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void AppendString(std::vector<uint8_t>& bytes, const char* text)
{
    const size_t length = std::char_traits<char>::length(text);
    AppendInt(bytes, static_cast<int32_t>(length));
    bytes.insert(bytes.end(), text, text + length);
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// A second manager beside the test bundle's, which stays in the manager context.
class MonoManagerSerialization : public testing::Test
{
protected:
    void SetUp() override
    {
        Object* original = GetManagerPtrFromContext(kMonoManagerSlot);
        m_Manager = static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(kMonoManagerSlot, original);
    }
    void TearDown() override { DestroyAndDeleteObject(m_Manager); }

    void Read(const std::vector<uint8_t>& source)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(source.data(), source.data() + source.size());
        MemoryCacheReader cacher(bytes);
        StreamedBinaryRead transfer(kNoTransferOptions);
        transfer.GetCachedReader().InitRead(cacher, 0, bytes.size());
        m_Manager->TransferRead(transfer);
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }

    std::vector<uint8_t> Write()
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter cacher(bytes);
        StreamedBinaryWrite transfer(kNoTransferOptions);
        transfer.GetCachedWriter().InitWrite(cacher);
        m_Manager->TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    MonoManager* m_Manager = nullptr;
};

TEST_F(MonoManagerSerialization, ReadsTheScriptSetAndAssemblyNamesCollapsingDuplicates)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 3);
    for (int32_t id : {-20, 4, -20})
    {
        AppendInt(bytes, id);
        AppendInt(bytes, 0);
    }
    AppendInt(bytes, 2);
    AppendString(bytes, "TamsoEngine.dll");
    AppendString(bytes, "Assembly-CSharp.dll");
    Read(bytes);

    ASSERT_EQ(m_Manager->GetScripts().size(), 2u);
    EXPECT_EQ(m_Manager->GetScripts().begin()->GetInstanceID(), -20);
    ASSERT_EQ(m_Manager->GetAssemblyNames().size(), 2u);
    EXPECT_EQ(m_Manager->GetAssemblyNames()[1], "Assembly-CSharp.dll");

    std::vector<uint8_t> expected;
    AppendInt(expected, 2);
    for (int32_t id : {-20, 4})
    {
        AppendInt(expected, id);
        AppendInt(expected, 0);
    }
    AppendInt(expected, 2);
    AppendString(expected, "TamsoEngine.dll");
    AppendString(expected, "Assembly-CSharp.dll");
    EXPECT_EQ(Write(), expected);
}

TEST_F(MonoManagerSerialization, ADamagedNameCountGivesNoNames)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 0);
    AppendInt(bytes, -5);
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
    const TypeTree* scripts = TypeTree::FindByPath(tree, "m_Scripts");
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(scripts->m_Type, "set");
    const TypeTree* script = TypeTree::FindByPath(tree, "m_Scripts.Array.data");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_Type, "PPtr<MonoScript>");
    const TypeTree* names = TypeTree::FindByPath(tree, "m_AssemblyNames");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->m_Type, "vector");
    const TypeTree* name = TypeTree::FindByPath(tree, "m_AssemblyNames.Array.data");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_Type, "string");
}
}
