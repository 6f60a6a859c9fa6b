/*
 * Keeps generated textures on disk between runs, one small binary file per texture, and hands them
 * back so that they need not be generated again. Loading comes first: it reads what it can, passes
 * the records to the substance system and reports the package UIDs it loaded. Storing follows
 * generation and takes that same set, so only textures that were not loaded get written. The
 * material's loading behaviour links the two steps, since a complete load or a store switches it
 * to kProceduralGenerate and later stores return at once. Both keep the folder's file list and the
 * cache's recorded size in step with the files on disk.
 */
#include "Runtime/Shaders/Procedural/ProceduralCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/NoBackupAttribute.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"

namespace
{
// Header layout: bytes 0-3 zero, 4-5 width, 6-7 height, 8 pixel format, 9 channel order, 10 mip
// count, 11 zero, 12-15 data size. The reader and the writer both use these offsets, so they must
// change together.
const size_t kHeaderBytes = 16;

// Low byte first whatever the machine's byte order: 512 (0x0200) is stored as 0x00, 0x02, and the
// reader rebuilds it as 0 | (2 << 8).
void PutU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* at)
{
    // The top byte is widened to unsigned before the shift, because a value of 128 or more shifted
    // by 24 would not fit a signed int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

void RemoveFile(const std::string& path)
{
    // The error_code overload reports failure instead of throwing, and a file that does not exist
    // is no error, so callers may pass a path that was never written.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

bool UsesDiskCache(const ProceduralMaterial& material)
{
    // A material of an all-zero hash (a clone) would share its folder with every other one.
    return material.GetLoadingBehavior() == kProceduralCacheOnDisk && !material.GetHash().IsZero();
}

void Drop(BundleMemberNames& files, const std::string& path)
{
    files.erase(std::remove(files.begin(), files.end(), EngineString(path)), files.end());
}

std::string FolderOf(BundleCache& cache, ProceduralMaterial& material)
{
    return cache.GetFolderPath(GetProceduralCacheFolderName(material.GetHash().bytes).c_str(), true).c_str();
}
}

std::string GetProceduralCacheFolderName(const uint8_t hash[16])
{
    // Bytes are neither padded nor separated: 1, 20, 255 contribute "120255". Folders already on
    // disk are found by this name, so another format would no longer find them.
    std::string name;
    for (int i = 0; i < 16; ++i)
        name += std::to_string(static_cast<unsigned>(hash[i]));
    return name;
}

std::string GetProceduralCacheFolder(ProceduralMaterial& material)
{
    const SharedBundleCache cache = GetCurrentBundleCache();
    return cache != nullptr ? FolderOf(*cache, material) : std::string();
}

std::string ProceduralCacheFilePath(const std::string& folder, const ProceduralTexture& texture)
{
    return folder + "/" + std::to_string(texture.GetPackageUID()) + ".cache";
}

uint32_t ProceduralCacheDataSize(const ProceduralKit::TextureRecord& record, int uploadFormat)
{
    // A mip count of 0 stands for the full chain down from width and height. The clamp below keeps
    // a negative size from turning into a huge unsigned one; the reader rejects 0.
    const int levels = record.mipCount == 0 ? CalculateMipCount(record.width, record.height, 1) : record.mipCount;
    return static_cast<uint32_t>(
        std::max(0, CalculateMipChainSize(record.width, record.height, static_cast<TextureFormat>(uploadFormat),
                                          levels)));
}

bool ReadProceduralCacheFile(const std::string& folder, const ProceduralTexture& texture,
                             ProceduralKit::TextureRecord& record)
{
    // Resetting first discards whatever the caller's record held and leaves the buffer null, which
    // the cleanup at the end relies on. On success the buffer stays allocated and belongs to the
    // caller's record.
    record = ProceduralKit::TextureRecord();
    std::FILE* const file = std::fopen(ProceduralCacheFilePath(folder, texture).c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t header[kHeaderBytes];
    bool ok = std::fread(header, 1, kHeaderBytes, file) == kHeaderBytes;
    if (ok)
    {
        record.width = static_cast<uint16_t>(header[4] | (header[5] << 8));
        record.height = static_cast<uint16_t>(header[6] | (header[7] << 8));
        record.pixelFormat = header[8];
        record.channelOrder = header[9];
        record.mipCount = header[10];
        // The expected size comes from the texture's current upload format, not from the stored
        // pixel format, so a file written for a format with a different chain size is rejected
        // too.
        const uint32_t size = GetU32(header + 12);
        // The size must be the one the shape gives: a damaged file is recomputed.
        ok = size != 0 && size == ProceduralCacheDataSize(record, texture.GetUploadFormat());
        if (ok)
        {
            // Running out of memory gives null here and counts as a failed read.
            record.buffer = MallocWithLabel(size, 16, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                            __LINE__);
            ok = record.buffer != nullptr && std::fread(record.buffer, 1, size, file) == size;
        }
    }
    std::fclose(file);
    if (!ok && record.buffer != nullptr)
    {
        TAMSO_FREE(kMemSubstance, record.buffer);
        record.buffer = nullptr;
    }
    return ok;
}

bool WriteProceduralCacheFile(const std::string& folder, const ProceduralTexture& texture,
                              const ProceduralKit::TextureRecord& record)
{
    const std::string path = ProceduralCacheFilePath(folder, texture);
    std::error_code ignored;
    // A file already there is kept, and counts as success even without a buffer, while the texture
    // shows its baked or generated state. In other states it is rewritten.
    if (std::filesystem::exists(path, ignored) &&
        (texture.GetShownState() == kShownBaked || texture.GetShownState() == kShownGenerated))
        return true;
    if (record.buffer == nullptr)
        return false;
    const uint32_t size = ProceduralCacheDataSize(record, texture.GetUploadFormat());
    const SharedBundleCache cache = GetCurrentBundleCache();
    // Room is made before the file is opened, for header and data together; the sum is taken in 64
    // bits so it cannot wrap.
    if (cache == nullptr || !cache->FreeSpace(static_cast<int64_t>(size) + static_cast<int64_t>(kHeaderBytes)))
        return false;
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    uint8_t header[kHeaderBytes] = {};
    PutU32(header, 0);
    PutU16(header + 4, record.width);
    PutU16(header + 6, record.height);
    header[8] = record.pixelFormat;
    header[9] = record.channelOrder;
    header[10] = record.mipCount;
    header[11] = 0;
    PutU32(header + 12, size);
    bool ok = std::fwrite(header, 1, 12, file) == 12 && std::fwrite(header + 12, 1, 4, file) == 4 &&
              std::fwrite(record.buffer, 1, size, file) == size;
    // fclose stands first so that it runs even after a failed write, and a failure while flushing
    // the last bytes also counts. A partial file may remain on failure; the storing function
    // removes it.
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        SetNoBackupAttribute(path.c_str());
    return ok;
}

bool LoadProceduralTexturesFromCache(ProceduralMaterial& material, std::set<uint32_t>& loaded)
{
    if (!UsesDiskCache(material))
        return false;
    const SharedBundleCache cache = GetCurrentBundleCache();
    if (cache == nullptr)
        return false;
    const std::string folder = FolderOf(*cache, material);
    BundleMemberNames files;
    if (folder.empty() || !ReadBundleFolderInfo(folder, nullptr, &files) || files.empty())
        return false;
    bool all = true;
    std::map<int, ProceduralKit::TextureRecord> records;
    for (ProceduralTexture* texture : material.GetTextures())
    {
        ProceduralKit::TextureRecord record;
        if (ReadProceduralCacheFile(folder, *texture, record))
        {
            loaded.insert(texture->GetPackageUID());
            // The buffers are not freed here; they travel with the records into AddCachedOutputs.
            records[texture->GetInstanceID()] = record;
        }
        else
        {
            const std::string path = ProceduralCacheFilePath(folder, *texture);
            // An unreadable file is deleted and unlisted, so the next store can write it afresh.
            RemoveFile(path);
            Drop(files, path);
            all = false;
        }
    }
    // Runs after a partial load too: with three of four textures read, those three are handed over
    // and the function still returns false.
    GetSubstanceSystem().AddCachedOutputs(records);
    if (files.empty())
    {
        DeleteFileOrDirectory(folder);
        cache->ForgetFolder(folder);
        return false;
    }
    const int32_t now = CacheTimeNow();
    // Written before the folder is measured, so that the size includes the folder record.
    WriteBundleFolderInfo(folder, files, now);
    if (!all)
        cache->RecordFolderSize(folder, GetFolderSizeRecursive(folder));
    cache->MarkFolderUsed(folder, now);
    // After a partial load the behaviour stays kProceduralCacheOnDisk, which lets the store step
    // add the missing textures.
    if (all)
        material.SetLoadingBehavior(kProceduralGenerate);
    return all;
}

void StoreProceduralTexturesInCache(ProceduralMaterial& material, SubstanceRequest& request,
                                    const std::set<uint32_t>& loaded)
{
    if (material.GetLoadingBehavior() != kProceduralCacheOnDisk)
        return;
    // Must be evaluated before the behaviour changes, because UsesDiskCache reads it and would
    // then return false for every material. The switch happens even when nothing can be stored, so
    // each material gets one attempt.
    const bool usable = UsesDiskCache(material);
    material.SetLoadingBehavior(kProceduralGenerate);
    if (!usable)
        return;
    const SharedBundleCache cache = GetCurrentBundleCache();
    if (cache == nullptr)
        return;
    const std::string folder = FolderOf(*cache, material);
    if (folder.empty())
        return;
    BundleMemberNames files;
    // Without a readable folder record the list starts empty; otherwise entries of textures loaded
    // earlier are kept.
    if (!ReadBundleFolderInfo(folder, nullptr, &files))
        files.clear();
    for (const auto& [textureID, record] : request.results)
    {
        const ProceduralTexture* const texture = material.FindTexture(textureID);
        if (texture == nullptr || loaded.count(texture->GetPackageUID()) != 0)
            continue;
        const std::string path = ProceduralCacheFilePath(folder, *texture);
        if (WriteProceduralCacheFile(folder, *texture, record))
        {
            // The path may already be listed, when the file was kept or rewritten, and must not
            // appear twice.
            if (std::find(files.begin(), files.end(), EngineString(path)) == files.end())
                files.emplace_back(path);
        }
        else
        {
            RemoveFile(path);
            Drop(files, path);
        }
    }
    // The folder's files count in the cache's bytes used like a downloaded bundle's.
    if (files.empty())
    {
        // FolderOf may have just created this folder, so one that ends up with no files is removed
        // again.
        DeleteFileOrDirectory(folder);
        cache->ForgetFolder(folder);
        return;
    }
    WriteBundleFolderInfoNow(folder, files);
    cache->RecordFolderSize(folder, GetFolderSizeRecursive(folder));
}
