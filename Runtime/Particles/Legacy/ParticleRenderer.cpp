/*
 * Keeps the settings of a legacy particle renderer, its table of texture tiles and its bounding
 * boxes. Loading and the tile setters lead to BuildUVTiles, which turns the two tile counts into
 * rectangles, while SetUVTiles puts a caller's own table in their place. UpdateRenderer looks up
 * the emitter on the same game object, shows the renderer while there are particles and reports
 * changed bounds. UpdateTransformInfo then builds the world and local boxes from the emitter's
 * info block. The particles belong to the emitter and are only read here.
 */
#include "Runtime/Particles/Legacy/ParticleRenderer.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// Half the diagonal of a unit square: the margin of a particle's size around its position.
constexpr float kSizeMargin = 0.70710677f;
// More tiles than this would overflow the table's byte size.
constexpr size_t kMaxUVTiles = 0x0FFFFFFF;
// Squared units per second, so particles slower than about 0.0032 units per second get no tail.
constexpr float kStretchMinimumSpeedSquared = 0.00001f;
}

template<class TransferFunction>
void ParticleRenderer::UVAnimation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(xTile, "x Tile", kMetaFlagEditableSetting);
    transfer.Transfer(yTile, "y Tile", kMetaFlagEditableSetting);
    transfer.Transfer(cycles, "cycles", kMetaFlagEditableSetting);
}

ParticleRenderer::ParticleRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererParticle, label, mode), m_UVTiles(kMemParticles)
{
    // Hidden until UpdateRenderer finds an emitter that holds particles.
    SetVisible(false);
}

ParticleRenderer::~ParticleRenderer() = default;

template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kMetaFlagEditableSetting);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kMetaFlagEditableSetting);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

void ParticleRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The table is not serialized, so it is rebuilt here from the loaded tile counts.
    BuildUVTiles();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Written so that NaN fails the comparison and becomes 0; cycles below works the same way.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_UVAnimation.xTile = m_UVAnimation.xTile < 2 ? 1 : m_UVAnimation.xTile;
    m_UVAnimation.yTile = m_UVAnimation.yTile < 2 ? 1 : m_UVAnimation.yTile;
    m_UVAnimation.cycles = m_UVAnimation.cycles > 0.0f ? m_UVAnimation.cycles : 0.0f;
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_UVAnimation = UVAnimation();
    m_CameraVelocityScale = 0.0f;
}

// Searches by the base class, so an emitter of any shape is found. The result is looked up on each
// call and not kept, and callers must handle null.
ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<ParticleEmitter*>(gameObject->QueryComponentDerivedFrom(ClassID(ParticleEmitter)))
                                 : nullptr;
}

// ---- UV tiles ----

void ParticleRenderer::BuildUVTiles()
{
    // Both counts must be positive before the unsigned casts and the divisions below.
    m_UVAnimation.xTile = m_UVAnimation.xTile <= 0 ? 1 : m_UVAnimation.xTile;
    m_UVAnimation.yTile = m_UVAnimation.yTile <= 0 ? 1 : m_UVAnimation.yTile;
    const size_t n = static_cast<size_t>(m_UVAnimation.xTile) * static_cast<size_t>(m_UVAnimation.yTile);
    m_UVTiles.clear_dealloc();
    // A single tile needs no rectangle. The old table is already freed, so both cases leave it
    // empty.
    if (n == 1 || n > kMaxUVTiles)
        return;
    m_UVTiles.resize_uninitialized(n);
    const float width = 1.0f / static_cast<float>(m_UVAnimation.xTile);
    const float height = 1.0f / static_cast<float>(m_UVAnimation.yTile);
    for (size_t i = 0; i < n; ++i)
    {
        const size_t column = i % static_cast<size_t>(m_UVAnimation.xTile);
        const size_t row = i / static_cast<size_t>(m_UVAnimation.xTile);
        // V grows upwards, so row 0 starts at 1 - height. With 4 by 2 tiles, tile 5 has column 1
        // and row 1 and gets x 0.25, y 0, width 0.25, height 0.5.
        m_UVTiles[i] = Rectf(static_cast<float>(column) * width, (1.0f - height) - static_cast<float>(row) * height, width, height);
    }
}

void ParticleRenderer::SetXTile(int tiles)
{
    tiles = tiles <= 0 ? 1 : tiles;
    // An unchanged count returns early and so also keeps a table given through SetUVTiles; a
    // changed one replaces it.
    if (tiles == m_UVAnimation.xTile)
        return;
    m_UVAnimation.xTile = tiles;
    BuildUVTiles();
}

void ParticleRenderer::SetYTile(int tiles)
{
    tiles = tiles <= 0 ? 1 : tiles;
    if (tiles == m_UVAnimation.yTile)
        return;
    m_UVAnimation.yTile = tiles;
    BuildUVTiles();
}

void ParticleRenderer::SetCycles(float cycles)
{
    // fmax returns the other operand when one is NaN, so NaN is stored as 0.
    const float stored = std::fmax(0.0f, cycles);
    if (stored != m_UVAnimation.cycles)
        m_UVAnimation.cycles = stored;
}

void ParticleRenderer::SetUVTiles(const Rectf* rects, size_t count)
{
    // The tile counts stay as they were, so they need not match a table set here. Null or no
    // rectangles just empties it.
    m_UVTiles.clear_dealloc();
    if (count == 0 || count > kMaxUVTiles || rects == nullptr)
        return;
    m_UVTiles.assign(rects, rects + count);
}

// ---- scene and bounds ----

void ParticleRenderer::UpdateRenderer()
{
    if (const ParticleEmitter* const emitter = GetEmitter())
    {
        const bool hasParticles = emitter->GetParticleCount() > 0;
        SetVisible(hasParticles);
        // Particles move while the transform stands still, so the bounds are reported as changed
        // on every update that has particles.
        if (hasParticles)
            BoundsChanged();
    }
    else
    {
        SetTransformChangePending(false);
    }
    Super::UpdateRenderer();
}

void ParticleRenderer::UpdateTransformInfo()
{
    const Transform& transform = GetRenderingTransform();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        // Particle positions take no scale from the transform here, in line with the position and
        // rotation transforms of the box below.
        info.invScale = 1.0f;
        info.transformType = transform.CalculateWorldMatrixCached(info.worldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    const ParticleEmitter* const emitter = GetEmitter();
    if (emitter == nullptr)
    {
        info.worldAABB = info.localAABB = AABB::zero;
        return;
    }
    const LegacyParticleInfo& particles = emitter->GetInfo();
    Vector3f minimum = particles.boundsMin;
    Vector3f maximum = particles.boundsMax;
    if (m_StretchParticles == kLegacyStretch)
    {
        for (const Particle& p : emitter->GetParticles())
        {
            const float speedSquared = SqrMagnitude(p.velocity);
            // Keeps the division by the speed below away from zero; the negated test skips a NaN
            // speed as well.
            if (!(speedSquared > kStretchMinimumSpeedSquared))
                continue;
            // The tail lies behind the particle by speed * m_VelocityScale + m_LengthScale * size.
            // With velocity (2, 0, 0), size 0.5 and scales 0.1 and 2, the factor is 0.1 + 2 * 0.5
            // / 2 = 0.6, so the tail is 1.2 units back.
            const Vector3f tail = p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speedSquared));
            minimum = Min(minimum, tail);
            maximum = Max(maximum, tail);
        }
    }
    // The largest size pads the whole box, so a quad turned to any angle still fits: size 2 gives
    // a margin of about 1.41.
    const float pad = particles.maxParticleSize * kSizeMargin;
    minimum -= Vector3f(pad, pad, pad);
    maximum += Vector3f(pad, pad, pad);
    const AABB box((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
    // The box is exact in the space the particles are simulated in. The other one encloses the
    // turned box and can be larger.
    if (particles.useWorldSpace)
    {
        info.worldAABB = box;
        InverseTransformAABBByPositionRotation(box, transform.GetPosition(), transform.GetRotation(), info.localAABB);
    }
    else
    {
        info.localAABB = box;
        TransformAABBByPositionRotation(box, transform.GetPosition(), transform.GetRotation(), info.worldAABB);
    }
}

void RegisterParticleRendererClass()
{
    RegisterClassImplementation<ParticleRenderer>();
}
