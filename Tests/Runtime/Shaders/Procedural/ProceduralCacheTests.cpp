/*
 * Generates disk-cached procedural materials and checks the files they leave in the current bundle
 * cache, and what a second material of the same hash reads back from them. CachedMaterial prepares
 * a material, the inherited Generate loads or computes its textures, and the tests then look at
 * the folder named by the hash, its info record and the cache's own table. The current cache is
 * shared by the process, so the fixture installs its own and takes it away again; size limits are
 * set before generating.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProceduralFixture.h"
#include "Support/CacheLibraryFolder.h"
#include "Runtime/Shaders/Procedural/ProceduralCache.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"

namespace
{
// A fresh Library folder whose "Shared" bundle cache is the current cache.
class ProceduralCacheTest : public ProceduralTest
{
protected:
    ProceduralCacheTest()
    {
        cache.Initialize("Shared", false);
        SetCurrentBundleCache(shared);
    }
    ~ProceduralCacheTest() override
    {
        SetCurrentBundleCache(nullptr);
    }

    // A missing or unreadable record gives an empty list, so a caller comparing sizes sees 0
    // rather than an error.
    static std::vector<std::string> InfoFiles(const std::string& folder)
    {
        BundleMemberNames names;
        if (!ReadBundleFolderInfo(folder, nullptr, &names))
            return {};
        return std::vector<std::string>(names.begin(), names.end());
    }

    // A disk-cached material of three textures: red (10), gradient (11) and red again (12 maps
    // to the package's output 10 through its own UID).
    ProceduralMaterial* CachedMaterial(std::vector<ProceduralTexture*>& textures)
    {
        textures = {MakeTexture(10, kProceduralRaw), MakeTexture(11, kProceduralRaw),
                    MakeTexture(11, kProceduralCompressed)};
        // MakeTexture set both UIDs to 11; just the package UID moves to 12, to match the output
        // copied below. Cache files are named by the package UID, so the three textures get
        // 10.cache, 11.cache and 12.cache.
        textures[2]->SetPackageUID(12);
        ProceduralKit::Package package = TestPackage();
        ProceduralKit::PackageOutput copy = package.graphs[0].outputs[1];
        copy.uid = 12;
        package.graphs[0].outputs.push_back(copy);
        ProceduralMaterial* material =
            MakeMaterial(MakeArchive(package), textures, PackageInputs(), kProceduralCacheOnDisk);
        // Must not be all zero, because a material with such a hash bypasses the cache.
        SubstanceHash hash;
        hash.bytes[0] = 12;
        hash.bytes[2] = 255;
        material->SetHash(hash);
        return material;
    }

    std::filesystem::path Root() const { return std::filesystem::path(library.Root()) / "Shared"; }
    // The bytes are 12, 0, 255 and thirteen zeros, written one after another in decimal without
    // padding: "12", "0", "255", then thirteen "0".
    std::string Folder() const { return (Root() / (std::string("120255") + std::string(13, '0'))).string(); }

    // The order of these members matters: cache refers into shared, so shared has to be
    // constructed before it, and the library folder, declared first, is destroyed last.
    CacheLibraryFolder library;
    SharedBundleCache shared = MakeSharedBundleCache();
    BundleCache& cache = *shared;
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
    // The material was made with the on-disk behaviour; once generation is over it has switched to
    // plain generating.
    EXPECT_EQ(kProceduralGenerate, material->GetLoadingBehavior());
    ASSERT_EQ(3u, InfoFiles(Folder()).size());
    const std::string truncated = Folder() + "/11.cache";
    ASSERT_TRUE(std::filesystem::exists(truncated));
    // 16 bytes of header, then 8x4 + 4x2 + 2x1 + 1 pixels of RGBA32.
    EXPECT_EQ(16u + 43u * 4u, std::filesystem::file_size(truncated));
    std::ifstream in(truncated, std::ios::binary);
    std::vector<char> header(16);
    in.read(header.data(), 16);
    // The 8 and the 4 are the texture's size, and 172 is the byte count of its pixels, 43 * 4. The
    // cast is needed because 172 does not fit a signed char in a braced list.
    EXPECT_EQ(std::vector<char>({0, 0, 0, 0, 8, 0, 4, 0, 0, 0, 0, 0, char(172), 0, 0, 0}), header);
    in.close();
    // Leaves the header and 24 of the 172 pixel bytes, so the header promises more than the file
    // holds.
    std::filesystem::resize_file(truncated, 40);

    // A second material of the same hash reads the cache; only the damaged texture is computed.
    std::vector<ProceduralTexture*> again;
    ProceduralMaterial* second = CachedMaterial(again);
    const size_t uploadsBefore = recorder->uploads.size();
    // Forgets the first material's calls, so that the count below belongs to the second one.
    ProceduralKit::ClearKitCallCounts();
    Generate(second);
    // The three textures are uploaded, but one output is grabbed from the kit: the other two came
    // from their files.
    EXPECT_EQ(uploadsBefore + 3, recorder->uploads.size());
    EXPECT_EQ(1u, ProceduralKit::GetKitCallCount(ProceduralKit::kOpGrabOutput));
    // The recomputed texture was written back at its full size.
    EXPECT_EQ(16u + 43u * 4u, std::filesystem::file_size(truncated));
    EXPECT_EQ(kProceduralGenerate, second->GetLoadingBehavior());
    EXPECT_EQ(3u, InfoFiles(Folder()).size());
}

TEST_F(ProceduralCacheTest, ATextureWithoutRoomStaysUncached)
{
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    // Room for the compressed texture's file, not for a raw one's.
    cache.SetMaximumBytes(16 + 43 * 4 - 1);
    Generate(material);
    EXPECT_EQ(std::vector<std::string>({Folder() + "/12.cache"}), InfoFiles(Folder()));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/10.cache"));
}

TEST_F(ProceduralCacheTest, AReadMarksTheFolderUsedInTheCachesTable)
{
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    EXPECT_EQ(Folder(), GetProceduralCacheFolder(*material));
    Generate(material);
    const std::vector<std::string> files = InfoFiles(Folder());
    ASSERT_EQ(3u, files.size());
    // The stored files count in the bytes used, as the cache's scan would count them.
    ASSERT_EQ(1u, cache.GetFolders().size());
    EXPECT_EQ(Folder(), cache.GetFolders()[0].path.c_str());
    EXPECT_EQ(GetFolderSizeRecursive(Folder()), cache.GetBytesUsed());
    // More than three bare headers, so pixel data is counted as well.
    EXPECT_GT(cache.GetBytesUsed(), 3 * 16);
    // 0 is the oldest time.
    ASSERT_NE(0u, WriteBundleFolderInfo(Folder(), BundleMemberNames(files.begin(), files.end()), 0));
    // The table is set back to 0 like the record on disk, so a later time in either can come only
    // from the read that follows.
    cache.MarkFolderUsed(Folder(), 0);
    ASSERT_EQ(0, cache.GetFolders()[0].time);

    std::vector<ProceduralTexture*> again;
    Generate(CachedMaterial(again));
    int32_t recorded = 0;
    ASSERT_TRUE(ReadBundleFolderInfo(Folder(), &recorded, nullptr));
    EXPECT_GT(recorded, 0);
    EXPECT_EQ(recorded, cache.GetFolders()[0].time);
}

TEST_F(ProceduralCacheTest, RoomIsMadeByEvictingTheLeastRecentlyUsedBundleFolder)
{
    const std::filesystem::path bundle = Root() / "bundle";
    std::filesystem::create_directories(bundle);
    std::ofstream(bundle / "member", std::ios::binary) << std::string(1000, 'b');
    cache.AddFolder(bundle.string(), 1000);
    // The bundle's 1000 bytes and a single raw file of 188 already exceed 1100, so the bundle has
    // to go; without it the three files fit.
    cache.SetMaximumBytes(1100);
    std::vector<ProceduralTexture*> textures;
    Generate(CachedMaterial(textures));
    EXPECT_FALSE(std::filesystem::exists(bundle));
    EXPECT_EQ(3u, InfoFiles(Folder()).size());
}

TEST_F(ProceduralCacheTest, WithoutACurrentCacheNothingIsCached)
{
    SetCurrentBundleCache(nullptr);
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    Generate(material);
    EXPECT_EQ(kProceduralGenerate, material->GetLoadingBehavior());
    // The texture is still computed and uploaded once; just the storing is skipped.
    EXPECT_EQ(1u, UploadsOf(textures[0]).size());
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

TEST_F(ProceduralCacheTest, AMaterialOfAnAllZeroHashDoesNotUseTheCache)
{
    std::vector<ProceduralTexture*> textures;
    ProceduralMaterial* material = CachedMaterial(textures);
    material->SetHash(SubstanceHash());
    Generate(material);
    EXPECT_EQ(kProceduralGenerate, material->GetLoadingBehavior());
    // Sixteen zero bytes would give a folder named by sixteen zeros.
    EXPECT_FALSE(std::filesystem::exists(Root() / std::string(16, '0')));
    EXPECT_EQ(1u, UploadsOf(textures[0]).size());
}

TEST_F(ProceduralCacheTest, AFileWhoseSizeDisagreesWithItsRecordIsRefused)
{
    std::vector<ProceduralTexture*> textures;
    // Called for its textures alone: nothing is generated, so the file written below is the one
    // that gets read.
    CachedMaterial(textures);
    std::filesystem::create_directories(Folder());
    const std::string path = ProceduralCacheFilePath(Folder(), *textures[0]);
    std::ofstream out(path, std::ios::binary);
    // The header agrees with the file, as 100 bytes follow it, but an 8 x 4 texture with its mips
    // takes 172, so the read must compare the size with the dimensions too.
    const char header[16] = {0, 0, 0, 0, 8, 0, 4, 0, 0, 0, 0, 0, 100, 0, 0, 0};
    out.write(header, 16);
    out << std::string(100, 'x');
    out.close();
    ProceduralKit::TextureRecord record;
    EXPECT_FALSE(ReadProceduralCacheFile(Folder(), *textures[0], record));
    EXPECT_EQ(nullptr, record.buffer);
}
}
