#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/TransformType.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

class GfxDevice;
namespace Tamso
{
class Material;
}
struct VertexChannelBindings;

// What kind of drawable a renderer is.
enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9
};

// The transform data culling copies into its visible nodes.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB = AABB::zero;
    AABB localAABB = AABB::zero;
    // 1, or 1 / scale when the world matrix carries a uniform scale the device applies apart.
    float invScale = 1.0f;
    TransformType transformType = kNoScaleTransform;

    TransformInfo() { worldMatrix.SetIdentity(); }
};

// The type of a world matrix from its column lengths (within 1e-5), with the inverse scale the
// device applies apart for a uniform scale (1 otherwise).
TransformType TransformTypeOfMatrix(const Matrix4x4f& matrix, float& invScale);

// The interface through which culling and the render loops see anything drawable; the scene's
// renderer components carry it as a second base, and intermediate renderers made for one frame
// implement it alone. It holds the data the loops need without touching the component: the
// transform data, lightmap index and tiling, shadow flags, the per-object properties with their
// hash and the sorting word. The render loops hand its draws to the batch collector.
class BaseRenderer : public BatchableRenderer
{
public:
    static constexpr uint8_t kNoLightmapIndex = 255;
    // Has an index, but no lightmap of its own.
    static constexpr uint8_t kFirstNonLightmappedIndex = 254;

    explicit BaseRenderer(RendererType type);
    ~BaseRenderer() override;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one sub-mesh with the pass already set up.
    void Render(int subsetIndex, const VertexChannelBindings& channels) override = 0;
    // Recomputes the transform data.
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Tamso::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual int GetStaticBatchData() const { return 0; }
    // The renderer's node in the renderer scene, -1 when it has none; the scene tells renderers
    // their new handle when it moves nodes.
    virtual int GetSceneHandle() const { return -1; }
    virtual void SetSceneHandle(int) {}

    // Light probes: whether they light the renderer, where it samples them and the cell of the
    // probes' tessellation it was last found in (-1 for none). Scene renderers keep them.
    virtual bool GetUseLightProbes() const { return false; }
    virtual Vector3f GetLightProbePosition(const Vector3f& defaultPosition) const { return defaultPosition; }
    virtual int GetLastLightProbeCell() const { return -1; }
    virtual void SetLastLightProbeCell(int) {}

    int GetRendererType() const override { return m_RendererType; }
    // Only classes that their type's batch routine draws join batches, and say so here.
    bool RefusesBatching() const override { return true; }

    // Brings the transform data up to date when the transform or the bounds changed.
    const TransformInfo& GetTransformInfo();
    void GetWorldAABB(AABB& result);
    bool IsTransformDirty() const { return m_TransformDirty || m_BoundsDirty; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }

    // The stored index, with 255 read as -1.
    int GetLightmapIndexInt() const;
    // -1 stores 255 and 0..255 store the value; anything else is an error and stores nothing.
    void SetLightmapIndexInt(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kFirstNonLightmappedIndex; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }
    const Vector4f& GetLightmapST() const { return m_LightmapST; }
    void SetLightmapST(const Vector4f& scaleOffset) { m_LightmapST = scaleOffset; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    // Copies the block into the renderer's own and updates the hash; an empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock();
    // Copies the renderer's block into the caller's; without one the caller's is emptied.
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    // The renderer's block, made empty when there is none; whoever writes into it updates the hash.
    MaterialPropertyBlock& GetOrCreatePropertyBlock();
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties.get(); }
    // Over every entry's name and shape and the value words; 0 without a block. Blocks that hold
    // equal values under other names or shapes differ.
    void UpdatePropertyBlockHash();
    uint32_t GetPropertyBlockHash() const { return m_CustomPropertiesHash; }
    // Hands the block to the device for the next draw only, after the pass is set up: the
    // material and every other renderer never see its values.
    void ApplyCustomProperties(GfxDevice& device) const;

    // Low 16 bits the sorting layer, high 16 bits the sorting order.
    uint32_t GetSortingData() const { return m_SortingData; }
    void SetSorting(int16_t layer, int16_t order);

protected:
    TransformInfo m_TransformInfo;
    uint8_t m_LightmapIndex = kNoLightmapIndex;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    Vector4f m_LightmapST = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;

private:
    RendererType m_RendererType;
    bool m_IsVisibleInScene = false;
    OwnedPtr<MaterialPropertyBlock, kMemRenderer> m_CustomProperties;
    uint32_t m_CustomPropertiesHash = 0;
    uint32_t m_SortingData = 0;
};

// The per-object scale and LOD fade the loops set before drawing an object: the device keeps
// (0, 0, LOD fade, object scale), and "ENABLE_LOD_FADE" is on unless the fade is 0.999.
void SetupObjectScaleAndLODFade(GfxDevice& device, float lodFade, float objectScale);
