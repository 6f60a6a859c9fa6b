#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Platform/ProceduralKit/KitRecords.h"

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceRequest;

// Generated textures live in the current asset cache (the bundle cache the caching manager
// holds, GetCurrentBundleCache): one folder per material hash with the cache's "__info" folder
// record, marked used in the cache's table, room made by the cache's eviction. Without a current
// cache nothing is read or written.

// Generation thread. True when every texture of a loading-behaviour-4 material was read.
bool LoadProceduralTexturesFromCache(ProceduralMaterial& material, std::set<uint32_t>& loaded);
void StoreProceduralTexturesInCache(ProceduralMaterial& material, SubstanceRequest& request,
                                    const std::set<uint32_t>& loaded);

// The folder name of a hash: its bytes as unsigned decimals, concatenated.
std::string GetProceduralCacheFolderName(const uint8_t hash[16]);
// The folder in the current cache, created when missing; empty without a cache or when it cannot
// be made.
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
