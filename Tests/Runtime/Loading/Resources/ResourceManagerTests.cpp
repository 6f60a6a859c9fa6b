/*
 * Checks how the resource manager looks up paths, how its data is stored and in which order it
 * preloads dependencies. The fixture fills a manager directly or from bytes, and reloading from
 * bytes is the step that sorts the dependency records. For the preload tests, a fake object store
 * takes the place of the real one and records each load request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourcesTestEnvironment.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// Loads every asked-for ID as a mesh and remembers the order of the requests.
class RecordingStore : public IPersistentObjectStore
{
public:
    // Installs itself as the global store for as long as it lives, so only one may exist at a
    // time.
    RecordingStore() { Seams::Set<IPersistentObjectStore>(this); }
    ~RecordingStore() override
    {
        // Uninstalled before the objects are deleted, so that nothing done during deletion can
        // reach this store.
        Seams::Set<IPersistentObjectStore>(nullptr);
        for (int id : m_Loaded)
            DeleteObject(Object::IDToPointer(id));
    }

    void MakeObjectUnpersistent(int, int) override {}
    Object* ReadObject(int instanceID) override
    {
        m_Loaded.push_back(instanceID);
        // The new mesh gets the requested instance ID, which is also how the destructor finds it
        // again.
        return MakeObjectWithID(ClassID(Mesh), instanceID);
    }
    Object* ReadObjectThreaded(int) override { return nullptr; }
    bool IsObjectAvailable(int) override { return true; }

    std::vector<int> m_Loaded;
};

class ResourceManagerTest : public testing::Test
{
protected:
    void TearDown() override { DeleteObject(&m_Manager); }

    // Produced through the class registry, so the test environment must have registered the class
    // first. The fixture owns it and deletes it in TearDown.
    ResourceManager& m_Manager =
        *static_cast<ResourceManager*>(Object::Produce(ClassID(ResourceManager), 0, kMemResource, kCreateObjectDefault));

    void AddEntry(const char* path, int instanceID)
    {
        m_Manager.GetContainer().emplace(ResourcePath{path}, PPtr<Object>(instanceID));
    }

    void AddRecord(int instanceID, std::vector<int> dependencies)
    {
        ResourceManager_Dependency& record = m_Manager.GetDependentAssets().emplace_back();
        record.m_Object.SetInstanceID(instanceID);
        for (int id : dependencies)
            record.m_Dependencies.emplace_back(id);
    }

    std::vector<int> IDsAt(const char* path) const
    {
        std::vector<int> ids;
        // A path without entries gives an empty range and so an empty list.
        for (auto [it, end] = m_Manager.GetPathRange(path); it != end; ++it)
            ids.push_back(it->second.GetInstanceID());
        return ids;
    }

    // Writes the manager and reads the bytes into a fresh manager, so the records get sorted.
    void ReloadFromBytes()
    {
        std::vector<uint8_t> bytes = WriteToBytes(m_Manager);
        // Emptied after writing, so whatever the tests find afterwards came from the bytes.
        m_Manager.GetContainer().clear();
        m_Manager.GetDependentAssets().clear();
        ReadFromBytes(m_Manager, bytes);
    }
};

TEST_F(ResourceManagerTest, PathLookupLowersTheRequestButNotTheStoredKeys)
{
    AddEntry("textures/wall", 20);
    AddEntry("Textures/Floor", 22);
    // The request is lowered to "textures/wall" and matches. A request for "Textures/Floor"
    // becomes "textures/floor", which cannot match the stored key with its capitals.
    EXPECT_EQ(IDsAt("Textures/WALL"), std::vector<int>{20});
    EXPECT_TRUE(IDsAt("Textures/Floor").empty());
    EXPECT_TRUE(IDsAt("textures/wall.png").empty());
}

TEST_F(ResourceManagerTest, SharedPathsKeepTheirReadOrderAndKeysSortAsBytes)
{
    std::vector<uint8_t> bytes;
    // Builds the stream by hand: the entry count, then for each entry the key length, its
    // characters padded to a multiple of four, the ID and a zero. The final zero is the number of
    // dependency records.
    AppendInt(bytes, 4);
    for (auto [key, id] : std::vector<std::pair<std::string, int>>{{"b", 6}, {"a\xe9", 4}, {"b", 2}, {"ab", 8}})
    {
        AppendInt(bytes, static_cast<int32_t>(key.size()));
        bytes.insert(bytes.end(), key.begin(), key.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        AppendInt(bytes, id);
        AppendInt(bytes, 0);
    }
    AppendInt(bytes, 0);
    EXPECT_EQ(ReadFromBytes(m_Manager, bytes), bytes.size());
    EXPECT_EQ(IDsAt("b"), (std::vector<int>{6, 2}));
    std::vector<std::string> keys;
    for (auto [it, end] = m_Manager.GetAllEntries(); it != end; ++it)
        keys.emplace_back(it->first.path.c_str());
    // As an unsigned byte, 0xe9 is greater than "b" (0x62), so "ab" comes first; a signed
    // comparison would reverse the two.
    EXPECT_EQ(keys, (std::vector<std::string>{"ab", "a\xe9", "b", "b"}));
}

TEST_F(ResourceManagerTest, RoundTripKeepsEntriesAndSortsRecords)
{
    AddEntry("levels/one", 30);
    AddRecord(50, {52});
    AddRecord(10, {12, 14});
    ReloadFromBytes();
    EXPECT_EQ(IDsAt("levels/one"), std::vector<int>{30});
    ASSERT_EQ(m_Manager.GetDependentAssets().size(), 2u);
    // Record 10 was added after 50 but now comes first, which shows the sorting.
    EXPECT_EQ(m_Manager.GetDependentAssets()[0].m_Object.GetInstanceID(), 10);
    EXPECT_EQ(m_Manager.GetDependentAssets()[0].m_Dependencies[1].GetInstanceID(), 14);
}

TEST_F(ResourceManagerTest, TypeTreeNamesTheStoredLayout)
{
    TypeTree tree;
    GenerateTypeTree generator(tree, kNoTransferOptions, &m_Manager, sizeof(m_Manager));
    m_Manager.GenerateTypeTree(generator);
    EXPECT_EQ(tree.m_Type, "ResourceManager");
    EXPECT_TRUE(HasTypes(tree, {{"m_Container.Array.data", "pair"},
                                {"m_DependentAssets.Array.data", "ResourceManager_Dependency"},
                                {"m_DependentAssets.Array.data.m_Dependencies.Array.data", "PPtr<Object>"}}));
    const TypeTree* keyChars = TypeTree::FindByPath(tree, "m_Container.Array.data.first.Array");
    ASSERT_NE(keyChars, nullptr);
    EXPECT_NE(keyChars->m_MetaFlags & kMetaFlagHidden, 0);
}

// The records, the asset whose dependencies are preloaded, and the IDs the store must be asked
// for, in order.
struct PreloadCase
{
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> records;
    int asset;
    std::vector<int> loads;
};

class PreloadDependenciesTest : public ResourceManagerTest, public testing::WithParamInterface<PreloadCase>
{
};

TEST_P(PreloadDependenciesTest, LoadsDependenciesDepthFirstOnce)
{
    for (const auto& [id, dependencies] : GetParam().records)
        AddRecord(id, dependencies);
    ReloadFromBytes();
    // Installed after the reload, so the list holds only what PreloadDependencies requests.
    RecordingStore store;
    m_Manager.PreloadDependencies(GetParam().asset);
    // In "Chain", 2 leads to 4, 4 to 6 and 6 to 8, and the direct link from 2 to 6 adds nothing:
    // 4, 6, 8. In "Cycle", 2 is loaded once as a dependency of 4 and then not followed again. In
    // the last case -40 is never requested, yet its record still leads to 6.
    EXPECT_EQ(store.m_Loaded, GetParam().loads);
}

// A = 2, B = 4, C = 6, D = 8.
INSTANTIATE_TEST_SUITE_P(
    Records, PreloadDependenciesTest,
    testing::Values(PreloadCase{"Chain", {{6, {8}}, {2, {4, 6}}, {4, {6}}}, 2, {4, 6, 8}},
                    PreloadCase{"Cycle", {{2, {4}}, {4, {2}}}, 2, {4, 2}},
                    PreloadCase{"NoRecord", {{4, {6}}}, 2, {}},
                    PreloadCase{"MissingDependencyStillVisited", {{2, {-40}}, {-40, {6}}}, 2, {6}}),
    [](const testing::TestParamInfo<PreloadCase>& info) { return info.param.name; });
}
