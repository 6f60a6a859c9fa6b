/*
 * Keeps the terrain's layers, the alpha textures holding their weights, and a base map that blends
 * the layers into one texture. Changing the layers or a resolution recalculates the base map at
 * once, while painting weights and loading only mark it dirty for RecalculateBasemapIfDirty.
 * RecalculateBasemap builds one SplatSampler per layer, fetches the weights as bytes and blends on
 * the CPU in fixed point. Uploading is a separate step, so the blend can run on a loading thread
 * and UploadBasemap can follow on the main thread.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The hide flags of the textures the terrain makes for itself.
constexpr HideFlags kSplatTextureHideFlags = kHideFlagHideAndDontSave;
// Layer n lives in channel n % 4 of alpha texture n / 4: layer 5 is the green channel of the
// second texture.
constexpr int kChannelsPerAlphaTexture = 4;
// The value 1.0 in 16.16 fixed point.
constexpr int kFixedOne = 65536;

// Fill for the first alpha texture: layer 0 has full weight everywhere, so an unpainted terrain
// shows its first layer. Further textures start with kNoWeights, which keeps their layers
// invisible until painted.
const ColorRGBAf kFirstLayerWeights(1.0f, 0.0f, 0.0f, 0.0f);
const ColorRGBAf kNoWeights(0.0f, 0.0f, 0.0f, 0.0f);

uint8_t ChannelOf(const ColorRGBA32& color, int channel)
{
    switch (channel)
    {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    default:
        return color.a;
    }
}

float ChannelOf(const ColorRGBAf& color, int channel)
{
    switch (channel)
    {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    default:
        return color.a;
    }
}

void SetChannel(ColorRGBAf& color, int channel, float value)
{
    switch (channel)
    {
    case 0:
        color.r = value;
        break;
    case 1:
        color.g = value;
        break;
    case 2:
        color.b = value;
        break;
    default:
        color.a = value;
        break;
    }
}

// Rounds to the nearest byte after clamping: 0.5 gives 127.5, which becomes 128.
uint8_t ToByte(float value)
{
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// One layer's texture as the base-map blend walks it, in 16.16 fixed point.
struct SplatSampler
{
    // The pixels of one mip level, stored row by row with width pixels in a row.
    dynamic_array<ColorRGBA32> pixels{kMemTempAlloc};
    int width = 1;
    // ANDing a position with its mask keeps it inside the texture, and for a power-of-two size
    // this is exactly the repeat: at width 256, position 256.5 becomes 0.5. A negative position
    // wraps the same way, so -1 becomes 255.
    int xMask = kFixedOne - 1;
    int yMask = kFixedOne - 1;
    int xStep = 0;
    int yStep = 0;
    // The tile offset in texels. x starts from here again on each base-map row, whereas y is
    // carried on from row to row.
    int xStart = 0;
    int y = 0;
    int x = 0;
    // Index of the first pixel of the current row, computed once per row so that the inner loop
    // only adds the column.
    int rowBase = 0;
};

// Picks the mip whose texels come closest to one per base-map texel without going below that. A
// 1024 x 1024 texture repeated 16 times each way over a 1024 base map gets 64 x 64 texels per
// tile; the ratio is 1048576 / 4096 = 256, and half its log2 is level 4, which is 64 x 64. The
// half is there because each level has a quarter of the texels. The lower bound of 1 avoids a
// division by zero when a tile is smaller than a base-map texel.
int BaseMapMipLevel(const Texture2D& texture, int resolution, double repeatsX, double repeatsZ)
{
    const int64_t texels = int64_t(texture.GetPixelWidth()) * texture.GetPixelHeight();
    const int64_t cellsX = std::max<int64_t>(1, int64_t(resolution / repeatsX));
    const int64_t cellsZ = std::max<int64_t>(1, int64_t(resolution / repeatsZ));
    const int64_t ratio = texels / (cellsX * cellsZ);
    // log2 of 0 would be minus infinity: the full level.
    const int level = ratio > 0 ? int(0.5 * std::log2(double(ratio))) : 0;
    return std::clamp(level, 0, std::max(0, texture.GetMipCount() - 1));
}

// The texture the reference names, looked up so that the loading thread may ask too.
Texture2D* LookUpTexture(PPtr<Texture2D> texture)
{
    return CastToTexture2D(InstanceIDToObjectThreadSafe(texture.GetInstanceID()));
}

// Prepares one layer for the blend: the mip to read, its pixels, and the start and step of the
// walk across it. anyColorSpace is only ever set to true here, so the caller must start it at
// false and can then share it between layers.
void BuildSampler(const SplatPrototype& splat, int index, const Vector3f& size, int resolution,
                  const TerrainData& owner, SplatSampler& sampler, bool& anyColorSpace)
{
    // A tile of no size would repeat without end: one tile over the terrain.
    const float tileX = splat.tileSize.x != 0.0f ? splat.tileSize.x : size.x;
    const float tileZ = splat.tileSize.y != 0.0f ? splat.tileSize.y : size.z;
    // A tile size still at zero here means that the terrain itself has no extent; one repeat
    // avoids the division.
    const double repeatsX = tileX != 0.0f ? double(size.x) / tileX : 1.0;
    const double repeatsZ = tileZ != 0.0f ? double(size.z) / tileZ : 1.0;

    Texture2D* const texture = LookUpTexture(splat.texture);
    if (texture == nullptr)
    {
        ErrorStringObject(FormatString("Terrain splat %d is null.", index).c_str(), &owner);
        // A missing texture becomes a single white pixel. With both masks at 0 every position
        // wraps to that pixel, so the blend loop needs no special case.
        sampler.pixels.resize_initialized(1, ColorRGBA32(255, 255, 255, 255));
        sampler.width = 1;
        sampler.xMask = 0;
        sampler.yMask = 0;
        return;
    }
    const int mip = BaseMapMipLevel(*texture, resolution, repeatsX, repeatsZ);
    // A small mip is widened to the smallest edge of its format: for an edge of 4, a 1 x 1 mip is
    // taken as 4 x 4, and the pixel buffer is sized to match.
    const int minEdge = std::max(1, TextureFormatMinEdge(texture->GetTextureFormat()));
    const int mipW = std::max(std::max(texture->GetPixelWidth() >> mip, 1), minEdge);
    const int mipH = std::max(std::max(texture->GetPixelHeight() >> mip, 1), minEdge);
    sampler.pixels.resize_initialized(size_t(mipW) * size_t(mipH), ColorRGBA32(0, 0, 0, 0));
    if (!texture->GetPixels32(mip, sampler.pixels.data()))
    {
        // Drops whatever a failed read may have written; the layer then adds black.
        std::fill(sampler.pixels.begin(), sampler.pixels.end(), ColorRGBA32(0, 0, 0, 0));
        ErrorStringObject("Failed to get pixels of splat texture", &owner);
    }
    sampler.width = mipW;
    sampler.xMask = mipW * kFixedOne - 1;
    sampler.yMask = mipH * kFixedOne - 1;
    // Texels to advance per base-map texel. In the example of 16 repeats of a 64-wide mip over
    // 1024 texels this is 16 * 64 / 1024 = 1.0, stored as 65536.
    sampler.xStep = int(repeatsX * mipW / resolution * kFixedOne);
    sampler.yStep = int(repeatsZ * mipH / resolution * kFixedOne);
    sampler.xStart = int(double(splat.tileOffset.x) / tileX * mipW * kFixedOne);
    // Half a step moves the sample to the middle of the base-map texel. For y it is added once
    // here; for x it is added at the start of each row.
    sampler.y = (int(double(splat.tileOffset.y) / tileZ * mipH * kFixedOne) + sampler.yStep / 2) & sampler.yMask;
    if (texture->GetColorSpace() != 0)
        anyColorSpace = true;
}
}

SplatDatabase::SplatDatabase(TerrainData& owner) : m_TerrainData(owner)
{
}

// Goes through GetBasemap because the base map may already have been destroyed from outside, and
// the stored pointer would then be stale. The alpha textures are not destroyed here.
SplatDatabase::~SplatDatabase()
{
    DestroyAndDeleteObject(GetBasemap());
}

// While m_BaseMapID is 0 the base map is not registered yet, so there is nothing to look up and
// the pointer is returned as it is.
Texture2D* SplatDatabase::GetBasemap() const
{
    // Once registered, the base map can be destroyed like any object (a scene unload, a
    // script's Destroy): then there is none until the next recalculation makes one.
    if (m_BaseMap != nullptr && m_BaseMapID != 0 && Object::IDToPointer(m_BaseMapID) != m_BaseMap)
        m_BaseMap = nullptr;
    return m_BaseMap;
}

Texture2D* SplatDatabase::GetAlphaTexture(int index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return m_AlphaTextures[size_t(index)];
}

// Writes four bytes per texel in the order A, R, G, B, so the texture must already be in the
// ARGB32 format; both callers resize it to that first. Rows are reached through GetRowPtr, so the
// code does not depend on rows being tightly packed.
void FillTextureWithColor(Texture2D& texture, const ColorRGBAf& color)
{
    ImageRef image;
    if (!texture.GetWriteImageRef(image, 0, 0))
    {
        ErrorString("Unable to retrieve image reference");
        return;
    }
    const uint8_t argb[4] = {ToByte(color.a), ToByte(color.r), ToByte(color.g), ToByte(color.b)};
    for (int row = 0; row < image.GetHeight(); ++row)
    {
        uint8_t* texel = image.GetRowPtr(row);
        for (int column = 0; column < image.GetWidth(); ++column, texel += 4)
            std::copy(argb, argb + 4, texel);
    }
    texture.Apply(true, false);
}

// Returns null when no texture object could be made. The resize has to come before the fill, which
// writes into the pixels it sets up.
Texture2D* SplatDatabase::CreateAlphaTexture(const ColorRGBAf& color, int index)
{
    Texture2D* const texture = CreateTexture2DObject(kDefaultAwakeFromLoad, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    texture->SetWrapMode(kTexWrapClamp);
    FillTextureWithColor(*texture, color);
    texture->SetName(FormatString("SplatAlpha %u", unsigned(index)).c_str());
    return texture;
}

// Existing alpha textures are kept, so painted weights survive when layers are added. When a layer
// is removed but the texture count stays the same, its channel keeps its pixels.
void SplatDatabase::SetSplatPrototypes(const TerrainVector<SplatPrototype>& splats)
{
    // Rounds up to whole textures: 0 layers need none, 4 need one and 5 need two.
    const size_t needed = (splats.size() + 3) / 4;
    while (m_AlphaTextures.size() < needed)
    {
        Texture2D* const texture = CreateAlphaTexture(m_AlphaTextures.empty() ? kFirstLayerWeights : kNoWeights, int(m_AlphaTextures.size()));
        // A null texture is stored as well, so the list grows in each round and the loop ends.
        m_AlphaTextures.push_back(PPtr<Texture2D>(texture));
    }
    if (needed < m_AlphaTextures.size())
    {
        // The surplus textures must be destroyed before the resize drops the only references held
        // here.
        for (size_t i = needed; i < m_AlphaTextures.size(); ++i)
            DestroyAndDeleteObjectWhenAllowed(static_cast<Texture2D*>(m_AlphaTextures[i]));
        m_AlphaTextures.resize(needed);
    }
    // Has to come before the recalculation, which reads the layers from m_Splats.
    m_Splats = splats;
    RecalculateBasemap(true);
}

// Discards the painted weights: each texture is resized and filled with its starting weights
// again, so layer 0 covers the whole terrain afterwards.
void SplatDatabase::SetAlphamapResolution(int resolution)
{
    m_AlphamapResolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* const texture = m_AlphaTextures[i];
        if (texture == nullptr)
            continue;
        texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
        FillTextureWithColor(*texture, i == 0 ? kFirstLayerWeights : kNoWeights);
    }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution)
{
    // The texture itself is not touched here; EnsureBaseMap notices the new size during the
    // recalculation.
    m_BaseMapResolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    RecalculateBasemap(true);
}

// The output holds width * height * layers floats, with the weights of one texel next to each
// other: layer n of texel t is at t * layers + n. Without layers or with an empty rectangle
// nothing is written.
void SplatDatabase::GetAlphamaps(int x, int y, int width, int height, float* weights) const
{
    const int layers = int(m_Splats.size());
    if (width <= 0 || height <= 0 || layers == 0)
        return;
    const size_t texels = size_t(width) * size_t(height);
    dynamic_array<ColorRGBAf> colors(kMemTempAlloc);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        colors.resize_initialized(texels, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
        Texture2D* const texture = m_AlphaTextures[i];
        if (texture == nullptr)
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(i)).c_str(), &m_TerrainData);
        else if (!texture->GetPixels({.x = x, .y = y, .width = width, .height = height}, colors.data()))
            std::fill(colors.begin(), colors.end(), ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
        const int first = int(i) * kChannelsPerAlphaTexture;
        // The last texture may be partly used: with 6 layers the second one starts at layer 4 and
        // supplies 2 channels. A texture beyond the layers gets a count of zero or less, and the
        // loop below skips it.
        const int channels = std::min(kChannelsPerAlphaTexture, layers - first);
        for (size_t t = 0; t < texels; ++t)
            for (int k = 0; k < channels; ++k)
                weights[t * size_t(layers) + size_t(first + k)] = ChannelOf(colors[t], k);
    }
}

// Takes weights in the layout that GetAlphamaps produces and writes them as given, without
// normalizing their sum. The base map is only marked dirty, so many small edits can share one
// recalculation.
void SplatDatabase::SetAlphamaps(int x, int y, int width, int height, const float* weights)
{
    const int layers = int(m_Splats.size());
    if (width > 0 && height > 0 && layers > 0)
    {
        const size_t texels = size_t(width) * size_t(height);
        dynamic_array<ColorRGBAf> colors(kMemTempAlloc);
        for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
        {
            Texture2D* const texture = m_AlphaTextures[i];
            if (texture == nullptr)
            {
                ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(i)).c_str(), &m_TerrainData);
                continue;
            }
            colors.resize_initialized(texels, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
            // The array is reused from texture to texture. With 6 layers the loop below sets only
            // red and green of the second texture, so blue and alpha must get their zeros here and
            // not keep values from the first.
            std::fill(colors.begin(), colors.end(), ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
            const int first = int(i) * kChannelsPerAlphaTexture;
            const int channels = std::min(kChannelsPerAlphaTexture, layers - first);
            for (size_t t = 0; t < texels; ++t)
                for (int k = 0; k < channels; ++k)
                    SetChannel(colors[t], k, weights[t * size_t(layers) + size_t(first + k)]);
            texture->SetPixels({.x = x, .y = y, .width = width, .height = height}, int(texels), colors.data());
            texture->Apply(true, false);
        }
    }
    m_BaseMapDirty = true;
}

// Reads the weights of the whole terrain as bytes, in the same interleaved layout as GetAlphamaps.
// The first pass only compares sizes and may change m_AlphamapResolution; the second pass reads
// the pixels. They cannot be merged, because the output size depends on the final resolution.
void SplatDatabase::GetAlphamapWeights(dynamic_array<uint8_t>& weights)
{
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* const texture = LookUpTexture(m_AlphaTextures[i]);
        if (texture == nullptr)
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(i)).c_str(), &m_TerrainData);
        else if (texture->GetPixelWidth() != m_AlphamapResolution)
        {
            if (i > 0)
                ErrorStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap "
                                               "textures.",
                                               int(i)).c_str(),
                                  &m_TerrainData);
            else
            {
                WarningStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap "
                                                 "resolution setting: please resave the terrain asset.",
                                                 int(i)).c_str(),
                                    &m_TerrainData);
                // Only the first texture may change the resolution; the later ones are then
                // compared with the value adopted here.
                m_AlphamapResolution = texture->GetPixelWidth();
            }
        }
    }
    const int layers = int(m_Splats.size());
    const size_t res = size_t(m_AlphamapResolution);
    weights.resize_initialized(res * res * size_t(layers), 0);
    // The caller's array may hold older values, and a texture skipped below must leave weight 0
    // for its layers.
    std::fill(weights.begin(), weights.end(), uint8_t(0));
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* const texture = LookUpTexture(m_AlphaTextures[i]);
        const int first = int(i) * kChannelsPerAlphaTexture;
        const int channels = std::min(kChannelsPerAlphaTexture, layers - first);
        // Later textures have no layer to supply, so the loop can end here.
        if (channels <= 0)
            break;
        colors.resize_initialized(res * res, ColorRGBA32(0, 0, 0, 0));
        // The read fills exactly res * res colours, so both width and height must match before it
        // is attempted.
        const bool valid = texture != nullptr && size_t(texture->GetPixelWidth()) == res &&
                           size_t(texture->GetPixelHeight()) == res && texture->GetPixels32(0, colors.data());
        if (!valid)
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is invalid", int(i)).c_str(), &m_TerrainData);
            continue;
        }
        for (size_t t = 0; t < res * res; ++t)
            for (int k = 0; k < channels; ++k)
                weights[t * size_t(layers) + size_t(first + k)] = ChannelOf(colors[t], k);
    }
}

// Makes sure there is a base map of the right size, format and mip setting. An existing texture is
// resized rather than replaced, so references to it stay good.
void SplatDatabase::EnsureBaseMap()
{
    const int b = m_BaseMapResolution;
    if (GetBasemap() == nullptr)
    {
        // Marks the new texture as unregistered. With the old ID left in place, the next
        // GetBasemap would find that it no longer names m_BaseMap and would forget the new
        // texture.
        m_BaseMapID = 0;
        // Made on the loading thread by a threaded load, registered by the upload on the main thread.
        const ObjectCreationMode mode =
            Thread::CurrentThreadIsMainThread() ? kCreateObjectDefault : kCreateObjectFromNonMainThread;
        m_BaseMap = TAMSO_NEW_ALIGNED(Texture2D, kMemTexture, 16)(kMemTexture, mode);
        m_BaseMap->Reset();
        m_BaseMap->Resize(b, b, kTexFormatRGBA32, true);
    }
    else if (m_BaseMap->GetPixelWidth() != b || m_BaseMap->GetPixelHeight() != b ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->UsesMipMaps())
        m_BaseMap->Resize(b, b, kTexFormatRGBA32, true);
}

// Pass false for upload to stay with the CPU work; UploadBasemap then has to follow separately.
// The base map takes the nearest alphamap texel and the nearest layer texel, without filtering.
void SplatDatabase::RecalculateBasemap(bool upload)
{
    EnsureBaseMap();
    const int b = m_BaseMapResolution;
    const Vector3f size = m_TerrainData.GetHeightmap().GetSize();
    const int layers = int(m_Splats.size());

    TerrainVector<SplatSampler> samplers(static_cast<size_t>(layers));
    bool anyColorSpace = false;
    for (int i = 0; i < layers; ++i)
        BuildSampler(m_Splats[size_t(i)], i, size, b, m_TerrainData, samplers[size_t(i)], anyColorSpace);
    // One layer with a colour space is enough to mark the whole base map.
    m_BaseMap->SetStoredColorSpaceNoApply(anyColorSpace ? 1 : 0);

    ImageRef image;
    if (m_BaseMap->GetWriteImageRef(image, 0, 0))
    {
        // Without layers the base map is plain white.
        if (layers == 0)
        {
            for (int row = 0; row < image.GetHeight(); ++row)
                std::fill(image.GetRowPtr(row), image.GetRowPtr(row) + size_t(image.GetWidth()) * 4, uint8_t(255));
        }
        else
        {
            dynamic_array<uint8_t> weights(kMemTempAlloc);
            GetAlphamapWeights(weights);
            // Must be read after GetAlphamapWeights, which may have changed the resolution to that
            // of the first texture.
            const int res = m_AlphamapResolution;
            // Alphamap texels per base-map texel: 512 over 1024 gives 32768, so row 3 reads
            // alphamap row 98304 >> 16 = 1. The step is rounded down, so the last row stays below
            // res, and 64 bits keep the products from overflowing.
            const int64_t aStep = (int64_t(res) * kFixedOne) / b;
            for (int r = 0; r < b; ++r)
            {
                const size_t alphaRow = size_t((r * aStep) >> 16);
                for (SplatSampler& sampler : samplers)
                {
                    // x begins again on each row, half a step in, while y still holds the position
                    // reached by the rows before.
                    sampler.x = (sampler.xStart + sampler.xStep / 2) & sampler.xMask;
                    sampler.rowBase = (sampler.y >> 16) * sampler.width;
                }
                uint8_t* texel = image.GetRowPtr(r);
                for (int c = 0; c < b; ++c, texel += 4)
                {
                    const size_t alphaColumn = size_t((c * aStep) >> 16);
                    // Points at the weights of this texel, one byte per layer, which the layer
                    // loop reads in order.
                    const uint8_t* const weight = weights.data() + (alphaRow * size_t(res) + alphaColumn) * size_t(layers);
                    // Each channel saturates on its own: heavy weights never carry into the next.
                    int red = 0;
                    int green = 0;
                    int blue = 0;
                    for (int layer = 0; layer < layers; ++layer)
                    {
                        SplatSampler& sampler = samplers[size_t(layer)];
                        const ColorRGBA32& color = sampler.pixels[size_t(sampler.rowBase + (sampler.x >> 16))];
                        const int m = weight[layer];
                        // Shifting by 8 divides by 256 rather than 255, so full weight on a white
                        // texel gives 65025 >> 8 = 254.
                        red += (m * color.r) >> 8;
                        green += (m * color.g) >> 8;
                        blue += (m * color.b) >> 8;
                        // Advances even where the weight is 0, since the position must keep pace
                        // with the column.
                        sampler.x = (sampler.x + sampler.xStep) & sampler.xMask;
                    }
                    texel[0] = uint8_t(std::min(red, 255));
                    texel[1] = uint8_t(std::min(green, 255));
                    texel[2] = uint8_t(std::min(blue, 255));
                    texel[3] = 0;
                }
                // Moves each layer down one row and wraps it, ready for the rowBase of the next
                // round.
                for (SplatSampler& sampler : samplers)
                    sampler.y = (sampler.y + sampler.yStep) & sampler.yMask;
            }
        }
        // Only the top level was written above, so the smaller ones are derived again before any
        // upload.
        m_BaseMap->RebuildMipMaps();
        if (upload)
            UploadBasemap();
    }
    m_BaseMapDirty = false;
}

// The return value tells the caller whether the base map was recalculated.
bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap()
{
    if (GetBasemap() == nullptr)
        return;
    // An instance ID of 0 means that the texture is not registered yet, so this block runs once
    // for each new base map. Storing the ID is what lets GetBasemap notice a later destruction.
    if (m_BaseMap->GetInstanceID() == 0)
    {
        m_BaseMap->AssignNewInstanceID();
        m_BaseMapID = m_BaseMap->GetInstanceID();
        m_BaseMap->SetHideFlags(kSplatTextureHideFlags);
        m_BaseMap->SetWrapMode(kTexWrapClamp);
    }
    // Without a device (tools, tests of the asset alone) the pixels stay on the CPU.
    if (IsGfxDeviceAvailable())
        m_BaseMap->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// Takes over stored data without creating textures or recalculating. The alpha texture list may be
// too short or hold null entries here; AwakeAfterLoad fills those in.
void SplatDatabase::SetStoredLayers(const TerrainVector<SplatPrototype>& splats,
                                    const TerrainVector<PPtr<Texture2D>>& alphaTextures, int alphamapResolution)
{
    m_Splats = splats;
    m_AlphaTextures = alphaTextures;
    m_AlphamapResolution = std::clamp(alphamapResolution, kMinResolution, kMaxResolution);
    m_BaseMapDirty = true;
}

void SplatDatabase::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // A threaded load leaves here before any texture is created.
    if ((awakeMode & kDidLoadThreaded) != 0)
        return;
    const size_t needed = size_t(NeededAlphaTextureCount());
    // A stored list shorter than the layers is extended, never written past.
    if (m_AlphaTextures.size() < needed)
        m_AlphaTextures.resize(needed);
    for (size_t i = 0; i < needed; ++i)
    {
        // A loaded texture keeps its painted weights; only the gaps are filled with starting
        // weights.
        if (static_cast<Texture2D*>(m_AlphaTextures[i]) != nullptr)
            continue;
        m_AlphaTextures[i] = PPtr<Texture2D>(CreateAlphaTexture(i == 0 ? kFirstLayerWeights : kNoWeights, int(i)));
    }
    // The base map is derived from the layers and weights, so it is rebuilt at the next
    // RecalculateBasemapIfDirty.
    m_BaseMapDirty = true;
}
