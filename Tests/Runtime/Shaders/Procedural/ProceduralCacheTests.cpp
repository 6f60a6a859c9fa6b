#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProceduralFixture.h"
#include "Runtime/Shaders/ProceduralCache.h"

namespace
{
// A store under a fresh folder that refuses room for files of one size.
class TestStore : public ProceduralCacheStore
{
public:
    bool MakeRoom(uint64_t bytes) override { return bytes != refusedBytes; }
    uint64_t refusedBytes = 0;
};

class ProceduralCacheTest : public ProceduralTest
{
protected:
    ProceduralCacheTest()
    {
        root = std::filesystem::temp_directory_path() /
               ("tamso-procedural-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        store.SetRoot(root.string());
        SetProceduralCacheStore(&store);
    }
    ~ProceduralCacheTest() override
    {
        SetProceduralCacheStore(nullptr);
        std::filesystem::remove_all(root);
    }

    // A disk-cached material of three textures: red (10), gradient (11) and red again (12 maps
    // to the package's output 10 through its own UID).
    ProceduralMaterial* CachedMaterial(std::vector<ProceduralTexture*>& textures)
    {
        textures = {MakeTexture(10, kProceduralRaw), MakeTexture(11, kProceduralRaw),
                    MakeTexture(11, kProceduralCompressed)};
        textures[2]->SetPackageUID(12);
        ProceduralKit::Package package = TestPackage();
        ProceduralKit::PackageOutput copy = package.graphs[0].outputs[1];
        copy.uid = 12;
        package.graphs[0].outputs.push_back(copy);
        ProceduralMaterial* material =
            MakeMaterial(MakeArchive(package), textures, PackageInputs(), kProceduralCacheOnDisk);
        SubstanceHash hash;
        hash.bytes[0] = 12;
        hash.bytes[2] = 255;
        material->SetHash(hash);
        return material;
    }

    std::string Folder() const { return (root / (std::string("120255") + std::string(13, '0'))).string(); }

    std::filesystem::path root;
    TestStore store;
};

TEST_F(ProceduralCacheTest, TheFolderIsNamedByTheHashBytesInDecimal)
{
    const uint8_t hash[16] = {12, 0, 255, 1};
    EXPECT_EQ(std::string("1202551") + std::string(12, '0'), GetProceduralCacheFolderName(hash));
}

TEST_F(ProceduralCacheTest, GeneratedTexturesAreStoredAndATruncatedOneIsRecomputedAlone)
{
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    Generate(material);
    EXPECT_EQ(kProceduralGenerate, material->GetLoadingBehavior());
    std::vector<std::string> files;
    ASSERT_TRUE(store.ReadInfo(Folder(), files));
    ASSERT_EQ(3u, files.size());
    const std::string truncated = Folder() + "/11.cache";
    ASSERT_TRUE(std::filesystem::exists(truncated));
    // 16 bytes of header, then 8x4 + 4x2 + 2x1 + 1 pixels of RGBA32.
    EXPECT_EQ(16u + 43u * 4u, std::filesystem::file_size(truncated));
    std::ifstream in(truncated, std::ios::binary);
    std::vector<char> header(16);
    in.read(header.data(), 16);
    EXPECT_EQ(std::vector<char>({0, 0, 0, 0, 8, 0, 4, 0, 0, 0, 0, 0, char(172), 0, 0, 0}), header);
    in.close();
    std::filesystem::resize_file(truncated, 40);

    // A second material of the same hash reads the cache; only the damaged texture is computed.
    std::vector<ProceduralTexture*> again;
    ProceduralMaterial* second = CachedMaterial(again);
    const size_t uploadsBefore = recorder->uploads.size();
    ProceduralKit::ClearKitCallCounts();
    Generate(second);
    EXPECT_EQ(uploadsBefore + 3, recorder->uploads.size());
    EXPECT_EQ(1u, ProceduralKit::GetKitCallCount(ProceduralKit::kOpGrabOutput));
    EXPECT_EQ(16u + 43u * 4u, std::filesystem::file_size(truncated));
    EXPECT_EQ(kProceduralGenerate, second->GetLoadingBehavior());
    ASSERT_TRUE(store.ReadInfo(Folder(), files));
    EXPECT_EQ(3u, files.size());
}

TEST_F(ProceduralCacheTest, ATextureWithoutRoomStaysUncached)
{
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    store.refusedBytes = 16 + 43 * 4;
    Generate(material);
    std::vector<std::string> files;
    ASSERT_TRUE(store.ReadInfo(Folder(), files));
    EXPECT_EQ(std::vector<std::string>({Folder() + "/12.cache"}), files);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/10.cache"));
}

TEST_F(ProceduralCacheTest, AMaterialOfAnAllZeroHashDoesNotUseTheCache)
{
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    material->SetHash(SubstanceHash());
    Generate(material);
    EXPECT_EQ(kProceduralGenerate, material->GetLoadingBehavior());
    EXPECT_FALSE(std::filesystem::exists(root / std::string(16, '0')));
    EXPECT_EQ(1u, UploadsOf(textures[0]).size());
}

TEST_F(ProceduralCacheTest, AFileWhoseSizeDisagreesWithItsRecordIsRefused)
{
    std::vector<ProceduralTexture*> textures;
    CachedMaterial(textures);
    std::filesystem::create_directories(Folder());
    const std::string path = ProceduralCacheFilePath(Folder(), *textures[0]);
    std::ofstream out(path, std::ios::binary);
    const char header[16] = {0, 0, 0, 0, 8, 0, 4, 0, 0, 0, 0, 0, 100, 0, 0, 0};
    out.write(header, 16);
    out << std::string(100, 'x');
    out.close();
    ProceduralKit::TextureRecord record;
    EXPECT_FALSE(ReadProceduralCacheFile(Folder(), *textures[0], record));
    EXPECT_EQ(nullptr, record.buffer);
}
}
