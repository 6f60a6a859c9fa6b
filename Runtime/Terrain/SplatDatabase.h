#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SettingsMetaFlags.h"
#include "Runtime/Terrain/TerrainSerialize.h"

class Texture2D;

// One texture layer of the terrain: its texture, normal map and tiling in world units.
struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15.0f, 15.0f);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize", kMetaFlagCompactVector);
        transfer.Transfer(tileOffset, "tileOffset", kMetaFlagCompactVector);
    }
};

template<>
struct SerializeTraits<SplatPrototype> : TerrainRecordSerializeTraits<SplatPrototype, 32, true> {};

// The splat (texture layer) part of a terrain asset: the layers, the alphamap textures that hold
// their weights, four layers a texture, and the resolutions of the alphamaps and of the base map.
class SplatDatabase
{
public:
    SplatDatabase() = default;
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    const TerrainVector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    const TerrainVector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }

    static const char* GetTypeString() { return "SplatDatabase"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    }

private:
    TerrainVector<SplatPrototype> m_Splats;
    TerrainVector<PPtr<Texture2D>> m_AlphaTextures;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
};
