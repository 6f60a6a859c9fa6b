#include <gtest/gtest.h>

#include <random>

#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/UnicodeConversion.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "ScriptComponentFixture.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// Length, bytes, then zeros up to a multiple of 4.
void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

class ScriptAssets : public ScriptComponentTest
{
protected:
    template<class T>
    T& Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        return *object;
    }
};

struct TextCase
{
    const char* name;
    std::string text;
    bool keepAsIs;
    std::string stored;
};

class TextAssetScripts : public ScriptAssets, public testing::WithParamInterface<TextCase>
{
};

TEST_P(TextAssetScripts, StoreTheTextOrItsBytesUpTo126)
{
    TextAsset& asset = Make<TextAsset>();
    const TextCase& text = GetParam();
    if (text.keepAsIs)
        EXPECT_TRUE(asset.SetScript(TextAsset::ScriptString(text.text.data(), text.text.size()), true));
    else
        EXPECT_TRUE(asset.SetScriptDefault(TextAsset::ScriptString(text.text.data(), text.text.size())));
    EXPECT_EQ(std::string(asset.GetScript().data(), asset.GetScript().size()), text.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextAssetScripts,
    testing::Values(TextCase{"Utf8", "caf\xC3\xA9 \xE2\x9C\x93", false, "caf\xC3\xA9 \xE2\x9C\x93"},
                    TextCase{"LoneByte", "a\xE9" "b\xC3\xA9\x7F" "c", false, "abc"},
                    TextCase{"DeleteInUtf8", "a\x7F" "b", false, "a\x7F" "b"},
                    TextCase{"KeptAsIs", "a\xE9" "b", true, "a\xE9" "b"},
                    TextCase{"Empty", "", false, ""}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The text asset decides without the runtime whether scripts can read its text: the two must agree
// on every text, the one- and two-byte ones all, and longer ones drawn at random from the bytes
// that decide (lead, continuation and plain ones).
TEST_F(ScriptAssets, TheTextAssetsUTF8CheckAgreesWithTheRuntime)
{
    const auto agree = [](const std::string& bytes) {
        EXPECT_EQ(IsScriptReadableUTF8(bytes.data(), bytes.size()), IsConvertibleToScriptingString(bytes.data(), bytes.size()))
            << testing::PrintToString(bytes);
    };
    for (int first = 0; first < 256; ++first)
    {
        agree(std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second)
            agree(std::string{static_cast<char>(first), static_cast<char>(second)});
    }
    std::mt19937 random(108);
    for (int i = 0; i < 100000; ++i)
    {
        std::string bytes(3 + random() % 5, '\0');
        for (char& byte : bytes)
        {
            const uint32_t kind = random() % 4;
            byte = static_cast<char>(kind == 0 ? random() % 256 : kind == 1 ? 0x80 + random() % 64 : kind == 2 ? 0xC0 + random() % 64 : random() % 128);
        }
        agree(bytes);
    }
}

TEST_F(ScriptAssets, ATextAssetStoresItsTextThenItsPathEachPaddedTo4)
{
    TextAsset& asset = Make<TextAsset>();
    asset.SetName("Level1");
    asset.SetScript("hello", true);
    asset.SetPathName("Assets/Levels/Level1.xml");
    std::vector<uint8_t> expected;
    AppendAlignedString(expected, "Level1");
    AppendAlignedString(expected, "hello");
    AppendAlignedString(expected, "Assets/Levels/Level1.xml");
    const std::vector<uint8_t> written = WriteToBytes(asset);
    EXPECT_EQ(written, expected);
    // The five text bytes end at 21; three zeros pad to the path's length at 24.
    ASSERT_EQ(written.size(), 12u + 12u + 28u);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 21, written.begin() + 25), (std::vector<uint8_t>{0, 0, 0, 24}));

    TextAsset& copy = Make<TextAsset>();
    EXPECT_EQ(ReadFromBytes(copy, expected), expected.size());
    EXPECT_STREQ(copy.GetName(), "Level1");
    EXPECT_EQ(copy.GetScript(), "hello");
    EXPECT_EQ(copy.GetPathName(), "Assets/Levels/Level1.xml");
    EXPECT_EQ(copy.GetScriptClassName(), "");

    TypeTree tree;
    BuildObjectTypeTree(asset, tree);
    const TypeTree* script = TypeTree::FindByPath(tree, "m_Script");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_Type, "string");
    EXPECT_EQ(script->m_MetaFlags & 0x1u, 0x1u);
    EXPECT_TRUE(HasTypes(tree, {{"m_Script.Array.data", "char"}}));
    EXPECT_NE(TypeTree::FindByPath(tree, "m_PathName"), nullptr);
}

TEST_F(ScriptAssets, AScriptAssetStoresItsNamesWithoutTheText)
{
    MonoScript& script = Make<MonoScript>();
    script.SetName("Ball");
    script.SetScript("source text", true);
    script.SetExecutionOrder(-3);
    script.SetClassIdentity("Ball", "Maze", "Assembly-CSharp.dll");
    std::vector<uint8_t> expected;
    AppendAlignedString(expected, "Ball");
    AppendInt(expected, -3);
    AppendInt(expected, 0);
    AppendAlignedString(expected, "Ball");
    AppendAlignedString(expected, "Maze");
    AppendAlignedString(expected, "Assembly-CSharp.dll");
    expected.push_back(0);
    EXPECT_EQ(WriteToBytes(script), expected);

    MonoScript& copy = Make<MonoScript>();
    EXPECT_EQ(ReadFromBytes(copy, expected), expected.size());
    EXPECT_EQ(copy.GetExecutionOrder(), -3);
    EXPECT_EQ(copy.GetScriptClassName(), "Ball");
    EXPECT_EQ(copy.GetScriptFullClassName(), "Maze.Ball");
    EXPECT_EQ(copy.GetAssemblyName(), "Assembly-CSharp.dll");
    EXPECT_FALSE(copy.IsEditorScript());

    TypeTree tree;
    BuildObjectTypeTree(script, tree);
    EXPECT_EQ(tree.m_Version, 4);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Script"), nullptr);
    const struct
    {
        const char* field;
        const char* type;
        TransferMetaFlags flags;
    } fields[] = {{"m_ExecutionOrder", "int", 0x10},  {"m_PropertiesHash", "unsigned int", 0x10},
                  {"m_ClassName", "string", 0x10},    {"m_Namespace", "string", 0x10},
                  {"m_AssemblyName", "string", 0x10}, {"m_IsEditorScript", "bool", 0x1}};
    for (const auto& field : fields)
    {
        const TypeTree* node = TypeTree::FindByPath(tree, field.field);
        ASSERT_NE(node, nullptr) << field.field;
        EXPECT_EQ(node->m_Type, field.type);
        EXPECT_EQ(node->m_MetaFlags & field.flags, field.flags) << field.field;
    }
}

TEST_F(ScriptAssets, ALoadedScriptFindsItsClassByItsNames)
{
    MonoScript& script = Make<MonoScript>();
    script.SetClassIdentity("Lifecycle", "TamsoTests", "ScriptTests.dll");
    script.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(script.GetScriptClass(), AsScripting(ScriptTest::ScriptClass("Lifecycle")));
    EXPECT_EQ(script.GetScriptType(), kScriptTypeMonoBehaviourDerived);

    MonoScript& wrongName = Make<MonoScript>();
    wrongName.SetClassIdentity("Nothing", "TamsoTests", "ScriptTests.dll");
    wrongName.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(wrongName.GetScriptClass(), nullptr);
    EXPECT_EQ(wrongName.GetScriptType(), kScriptTypeClassNotFound);

    MonoScript& threaded = Make<MonoScript>();
    threaded.SetClassIdentity("Lifecycle", "TamsoTests", "ScriptTests.dll");
    threaded.AwakeAfterLoad(kDidLoadThreaded);
    EXPECT_EQ(threaded.GetScriptType(), kScriptTypeNotInitialized);
    threaded.AwakeAfterLoadThreaded();
    EXPECT_EQ(threaded.GetScriptType(), kScriptTypeMonoBehaviourDerived);
}

TEST_F(ScriptAssets, AScriptMadeForAClassNamesItsAssemblyAndJoinsTheScriptSet)
{
    MonoScript& script = ScriptFor("Lifecycle");
    EXPECT_EQ(script.GetScriptClassName(), "Lifecycle");
    EXPECT_EQ(script.GetNameSpace(), "TamsoTests");
    EXPECT_EQ(script.GetAssemblyName(), "ScriptTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(script.GetPropertiesHash(), 0u);
    EXPECT_EQ(script.GetScriptType(), kScriptTypeMonoBehaviourDerived);
    EXPECT_EQ(FindScriptByClassName("Lifecycle"), &script);
    EXPECT_EQ(FindScriptForScriptingClass(script.GetScriptClass()), &script);
    EXPECT_EQ(FindScriptByClassNamespaceAssembly("Lifecycle", "TamsoTests", script.GetAssemblyName().c_str()), &script);
    EXPECT_EQ(FindScriptByClassNamespaceAssembly("Lifecycle", "Other", script.GetAssemblyName().c_str()), nullptr);

    const size_t scripts = GetMonoManager().GetScripts().size();
    DeleteObject(&script);
    EXPECT_EQ(FindScriptByClassName("Lifecycle"), nullptr);
    EXPECT_EQ(GetMonoManager().GetScripts().size(), scripts - 1);
}

TEST_F(ScriptAssets, AScriptComponentStoresItsScriptAndNameAfterTheBehaviourPart)
{
    Tamso::GameObject& gameObject = MakeGameObject("Ball");
    MonoBehaviour* component = AddScript(gameObject, "Lifecycle");
    ASSERT_NE(component, nullptr);
    const MonoScript& script = ScriptFor("Lifecycle");
    std::vector<uint8_t> expected;
    AppendInt(expected, gameObject.GetInstanceID());
    AppendInt(expected, 0);
    expected.insert(expected.end(), {1, 0, 0, 0});
    AppendInt(expected, script.GetInstanceID());
    AppendInt(expected, 0);
    AppendAlignedString(expected, "");
    EXPECT_EQ(WriteToBytes(*component), expected);

    MonoBehaviour& read =
        *static_cast<MonoBehaviour*>(Object::Produce(ClassID(MonoBehaviour), 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(ReadFromBytes(read, expected), expected.size());
    EXPECT_EQ(read.GetScript().GetInstanceID(), script.GetInstanceID());
    ASSERT_NE(read.GetInstance(), nullptr);
    EXPECT_EQ(read.GetClass(), script.GetScriptClass());

    TypeTree tree;
    BuildObjectTypeTree(*component, tree);
    EXPECT_EQ(tree.m_Type, "MonoBehaviour");
    EXPECT_TRUE(HasTypes(tree, {{"m_Script", "PPtr<MonoScript>"}, {"m_Name", "string"}}));
    EXPECT_NE(TypeTree::FindByPath(tree, "m_Enabled"), nullptr);
}

TEST_F(ScriptAssets, AScriptComponentNamesItsGameObjectOrItself)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Ball"), "Lifecycle");
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->GetName(), "Ball");
    component->SetName("Marble");
    EXPECT_STREQ(component->GetGameObject()->GetName(), "Marble");
    MonoBehaviour& thing = MakeScriptableObject("Thing");
    thing.SetName("Settings");
    EXPECT_STREQ(thing.GetName(), "Settings");
    EXPECT_EQ(thing.GetScriptClassName(), "Thing");
    EXPECT_EQ(thing.GetScriptFullClassName(), "TamsoTests.Thing");
}
}
