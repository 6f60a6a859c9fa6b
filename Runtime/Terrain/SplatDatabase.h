#pragma once

#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Terrain/TerrainSerialize.h"

class TerrainData;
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
// their weights, four layers a texture (channels r, g, b, a), and the base map: one texture of
// the blended surface that distant patches show. Keeps ceil(layers / 4) alphamap textures. The
// weights of script calls are laid out weights[((row * width) + column) * layers + layer], rows
// along z. Main thread only, but for the base map's computation in a threaded load.
class SplatDatabase
{
public:
    // The alphamap and base-map sizes are clamped into this range.
    static constexpr int kMinResolution = 16;
    static constexpr int kMaxResolution = 2048;

    explicit SplatDatabase(TerrainData& owner);
    // Destroys the base map.
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    const TerrainVector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    const TerrainVector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    bool IsBaseMapDirty() const { return m_BaseMapDirty; }
    void SetBaseMapDirty(bool dirty) { m_BaseMapDirty = dirty; }

    // Adds alphamap textures (the first all weight on layer 0, later ones empty) or destroys the
    // surplus, copies the layers and recomputes the base map.
    void SetSplatPrototypes(const TerrainVector<SplatPrototype>& splats);
    // Clamped to [16, 2048]; every alphamap texture is resized and refilled, so painted weights
    // are lost. The base map is recomputed.
    void SetAlphamapResolution(int resolution);
    // Clamped to [16, 2048]; the base map is recomputed.
    void SetBaseMapResolution(int resolution);
    // The weights of the block of the alphamap, layers of a missing texture 0 (with an error).
    void GetAlphamaps(int x, int y, int width, int height, float* weights) const;
    // Writes the weights of the block and marks the base map dirty; it is not recomputed here.
    void SetAlphamaps(int x, int y, int width, int height, const float* weights);
    // The 8-bit weights of the whole alphamap, res x res x layers bytes: a first texture of
    // another size changes the resolution to its width (with a warning); other mis-sized or
    // missing textures give 0 weights.
    void GetAlphamapWeights(dynamic_array<uint8_t>& weights);

    // Blends the layers' textures under their weights into the base map; with upload, hands it
    // to the device.
    void RecalculateBasemap(bool upload);
    // True when it recalculated.
    bool RecalculateBasemapIfDirty();
    // Registers the base map on its first upload, then uploads it.
    void UploadBasemap();
    // Null before the first calculation and after the base map was destroyed from outside.
    Texture2D* GetBasemap() const;
    // Null for a texture that is gone or an index outside the list.
    Texture2D* GetAlphaTexture(int index) const;

    // The stored layers as the data builder writes them, touching no texture: the alphamap
    // textures a load finds missing are made then, and the base map follows at the load.
    void SetStoredLayers(const TerrainVector<SplatPrototype>& splats, const TerrainVector<PPtr<Texture2D>>& alphaTextures,
                         int alphamapResolution);
    // Outside a threaded load: makes the missing alphamap textures (the list is extended to the
    // layer count when it is short) and marks the base map dirty.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode);
    // A new alphamap texture of the resolution, filled with the colour, named "SplatAlpha <index>".
    Texture2D* CreateAlphaTexture(const ColorRGBAf& color, int index);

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
    int NeededAlphaTextureCount() const { return int((m_Splats.size() + 3) / 4); }
    void EnsureBaseMap();

    TerrainVector<SplatPrototype> m_Splats;
    TerrainVector<PPtr<Texture2D>> m_AlphaTextures;
    mutable Texture2D* m_BaseMap = nullptr;
    // The instance ID the base map got when registered; 0 before.
    int m_BaseMapID = 0;
    TerrainData& m_TerrainData;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};

// Every texel of mip 0 becomes the colour, then the texture is applied; "Unable to retrieve image
// reference" when the pixels cannot be written.
void FillTextureWithColor(Texture2D& texture, const ColorRGBAf& color);
