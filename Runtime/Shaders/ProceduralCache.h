#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/KitRecords.h"

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceRequest;

// The folders of the asset cache that generated textures are kept in. Until the caching
// manager stands in the engine, this least form serves: named folders under a root folder
// (the player's temporary cache folder unless set), each with its "__info" record; marking
// a folder used does nothing and room is always granted.
class ProceduralCacheStore
{
public:
    virtual ~ProceduralCacheStore() = default;

    // The folder's path, created when missing; empty when it cannot be made.
    virtual std::string GetFolder(const std::string& name);
    virtual void DeleteFolder(const std::string& path);
    // The file list of the folder's "__info"; false without one.
    virtual bool ReadInfo(const std::string& folder, std::vector<std::string>& files);
    virtual bool WriteInfo(const std::string& folder, const std::vector<std::string>& files, int64_t time);
    virtual void MarkUsed(const std::string&, int64_t) {}
    // Deletes least recently used folders until the bytes fit; false when they cannot.
    virtual bool MakeRoom(uint64_t) { return true; }
    // The attribute that keeps a file out of device backups; nothing on this platform.
    virtual void SetNoBackupFlag(const std::string&) {}

    void SetRoot(const std::string& root) { m_Root = root; }
    const std::string& GetRoot();

private:
    std::string m_Root;
};

// The store handed over (not owned), or the built-in one; null goes back to the built-in one.
ProceduralCacheStore& GetProceduralCacheStore();
void SetProceduralCacheStore(ProceduralCacheStore* store);

// Generation thread. True when every texture of a loading-behaviour-4 material was read.
bool LoadProceduralTexturesFromCache(ProceduralMaterial& material, std::set<uint32_t>& loaded);
void StoreProceduralTexturesInCache(ProceduralMaterial& material, SubstanceRequest& request,
                                    const std::set<uint32_t>& loaded);

// The folder name of a hash: its bytes as unsigned decimals, concatenated.
std::string GetProceduralCacheFolderName(const uint8_t hash[16]);
std::string GetProceduralCacheFolder(ProceduralMaterial& material);
// The bytes of a texture's mip chain as a cache file holds it, for the record's shape.
uint32_t ProceduralCacheDataSize(const ProceduralKit::TextureRecord& record, int uploadFormat);
// Reads the texture's file into the record (its buffer from the kit allocator); false for a
// missing, short or inconsistent file, which leaves the record without a buffer.
bool ReadProceduralCacheFile(const std::string& folder, const ProceduralTexture& texture,
                             ProceduralKit::TextureRecord& record);
bool WriteProceduralCacheFile(const std::string& folder, const ProceduralTexture& texture,
                              const ProceduralKit::TextureRecord& record);
std::string ProceduralCacheFilePath(const std::string& folder, const ProceduralTexture& texture);
