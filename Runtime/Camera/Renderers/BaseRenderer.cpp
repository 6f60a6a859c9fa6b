/*
 * Holds the state that renderers share: cached transform data, lightmap index, sorting key and an
 * optional block of custom material properties. Transform data is recomputed on request when
 * marked dirty, and the property block carries a hash that stands for its contents. Free functions
 * classify a matrix by its scale and pass an object's scale and LOD fade to the device.
 */
#include "Runtime/Camera/Renderers/BaseRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Hash.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr uint32_t kPropertyBlockHashSeed = 0x9747b28c;
constexpr float kMatrixScaleTolerance = 1e-5f;
constexpr float kLODFadeOff = 0.999f;

// What the hash reads of an entry: its name and shape, not where its values sit.
struct HashedEntryShape
{
    int nameID;
    uint8_t rows;
    uint8_t cols;
    uint8_t textureDimension;
    // Set to zero explicitly, because the hash reads the raw bytes of the struct and every byte
    // must be defined.
    uint8_t padding;
    int arraySize;
};
}

TransformType TransformTypeOfMatrix(const Matrix4x4f& matrix, float& invScale)
{
    float scale = 1.0f;
    switch (ClassifyMatrixScale(matrix, scale, kMatrixScaleTolerance))
    {
    case kMatrixUniformScale:
        // A uniform scale of 2 gives 0.5. The other two cases report 1, since no single factor
        // undoes a non-uniform scale.
        invScale = 1.0f / scale;
        return TransformTypeUniformScale;
    case kMatrixNonUniformScale:
        invScale = 1.0f;
        return TransformTypeNonUniformScale;
    case kMatrixNoScale:
        break;
    }
    invScale = 1.0f;
    return kNoScaleTransform;
}

BaseRenderer::BaseRenderer(RendererType type) : m_RendererType(type)
{
}

BaseRenderer::~BaseRenderer() = default;

const TransformInfo& BaseRenderer::GetTransformInfo()
{
    // Either flag refreshes the whole cache. The returned reference is to that cache, so a later
    // refresh changes what it shows.
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_TransformInfo;
}

void BaseRenderer::GetWorldAABB(AABB& result)
{
    result = GetTransformInfo().worldAABB;
}

int BaseRenderer::GetLightmapIndexInt() const
{
    return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex;
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    // A rejected index logs an error and leaves the previous one in place.
    if (index < 0 || index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    if (block.IsEmpty())
    {
        ClearPropertyBlock();
        return;
    }
    if (m_CustomProperties == nullptr)
        m_CustomProperties = TAMSO_NEW_OWNED(MaterialPropertyBlock, kMemRenderer)(block);
    else
        *m_CustomProperties = block;
    // The hash must follow each change of the block, or it would describe the old contents.
    UpdatePropertyBlockHash();
}

void BaseRenderer::ClearPropertyBlock()
{
    m_CustomProperties.reset();
    m_CustomPropertiesHash = 0;
}

void BaseRenderer::GetPropertyBlock(MaterialPropertyBlock& block) const
{
    if (m_CustomProperties == nullptr)
        block.Clear();
    else
        block = *m_CustomProperties;
}

// Does not update the hash; whoever changes the block through this reference has to call
// UpdatePropertyBlockHash afterwards.
MaterialPropertyBlock& BaseRenderer::GetOrCreatePropertyBlock()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = TAMSO_NEW_OWNED(MaterialPropertyBlock, kMemRenderer)();
    return *m_CustomProperties;
}

void BaseRenderer::UpdatePropertyBlockHash()
{
    if (m_CustomProperties == nullptr)
    {
        // Zero stands for having no block, the same value that ClearPropertyBlock leaves.
        m_CustomPropertiesHash = 0;
        return;
    }
    uint32_t hash = kPropertyBlockHashSeed;
    for (const MaterialPropertyEntry& entry : m_CustomProperties->GetProperties())
    {
        const HashedEntryShape shape = {entry.nameID, entry.rows, entry.cols, entry.textureDimension, 0, entry.arraySize};
        // Each result seeds the next, so the same entries in another order generally hash
        // differently; the values are mixed in last.
        hash = MurmurHash2(&shape, sizeof(shape), hash);
    }
    const dynamic_array<float>& values = m_CustomProperties->GetValues();
    m_CustomPropertiesHash = MurmurHash2(values.data(), values.size() * sizeof(float), hash);
}

void BaseRenderer::ApplyCustomProperties(GfxDevice& device) const
{
    if (m_CustomProperties == nullptr || m_CustomProperties->IsEmpty())
        return;
    const dynamic_array<MaterialPropertyEntry>& entries = m_CustomProperties->GetProperties();
    const dynamic_array<float>& values = m_CustomProperties->GetValues();
    device.SetMaterialProperties(entries.data(), entries.size(), values.data(), values.size());
}

void BaseRenderer::SetSorting(int16_t layer, int16_t order)
{
    // Layer fills the low 16 bits and order the high 16. Going through uint16_t keeps a negative
    // layer from spreading its sign: layer -1 with order 2 gives 0x0002FFFF.
    m_SortingData = static_cast<uint16_t>(layer) | (static_cast<uint32_t>(static_cast<uint16_t>(order)) << 16);
}

void SetupObjectScaleAndLODFade(GfxDevice& device, float lodFade, float objectScale)
{
    device.SetNormalizeScale(objectScale);
    BuiltinShaderParamValues& params = device.GetBuiltinParamValues();
    // Read, changed and written back, so that only z takes the fade and the other components keep
    // their values.
    Vector4f scale = params.GetInstanceVectorParam();
    scale.z = lodFade;
    params.SetInstanceVectorParam(scale);
    // Asked each time: the keyword registry may have been rebuilt since the last draw.
    const int keyword = GetOrCreateShaderKeyword("ENABLE_LOD_FADE");
    ShaderKeywordSet& keywords = GetActiveShaderKeywords();
    // An exact comparison: the keyword is off for this one value only, and a fade of 1.0 turns it
    // on.
    if (lodFade != kLODFadeOff)
        keywords.Enable(keyword);
    else
        keywords.Disable(keyword);
}
