/*
 * Keeps one process-wide hash table from texture ID to GL name behind free functions. Insert
 * creates the table on demand, while Find and Erase treat a missing table as an empty one, so
 * neither depends on an earlier Initialize.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

#include <sparsehash/dense_hash_map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/ClassicSTLAllocator.h"

namespace
{
typedef google::dense_hash_map<int, uint32_t, std::hash<int>, std::equal_to<int>,
                               classic_stl_allocator<std::pair<const int, uint32_t>, kMemGfxDevice>>
    TextureNameMap;

OwnedPtr<TextureNameMap, kMemGfxDevice> s_Map;
}

namespace TextureIdMap
{
void Initialize()
{
    if (s_Map != nullptr)
        return;
    s_Map = TAMSO_NEW_OWNED(TextureNameMap, kMemGfxDevice)(32);
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase.
    s_Map->set_empty_key(-1);
    s_Map->set_deleted_key(-2);
}

void Release()
{
    DestroyOwned(s_Map);
}

bool Find(TextureID texture, uint32_t& glName)
{
    if (s_Map == nullptr)
        return false;
    const TextureNameMap::const_iterator found = s_Map->find(texture.m_ID);
    if (found == s_Map->end())
        return false;
    glName = found->second;
    return true;
}

void Insert(TextureID texture, uint32_t glName)
{
    Initialize();
    (*s_Map)[texture.m_ID] = glName;
}

void Erase(TextureID texture)
{
    if (s_Map != nullptr)
        s_Map->erase(texture.m_ID);
}
}
