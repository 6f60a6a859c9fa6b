#pragma once

#include <cstddef>

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleEmitter;

// How the legacy particle renderer draws each particle; stored as int, as scripts may set any.
enum LegacyParticleRenderMode : int
{
    kLegacyBillboard = 0,
    kLegacyStretchForward = 1,
    kLegacySortedBillboard = 2,   // back to front first
    kLegacyStretch = 3,
    kLegacyHorizontalBillboard = 4,
    kLegacyVerticalBillboard = 5
};

// The renderer of the legacy emitter on its game object: one camera-space quad per particle,
// drawn from the device's dynamic vertex buffer, with an on-screen size limit, optional sorting
// and UV animation through a table of texture tiles (tile 0 the top left, left to right, then
// down). It is in the scene only while its emitter holds particles. Main thread only.
class ParticleRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(ParticleRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    ParticleRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // The size limit and cycles at least 0, tiles at least 1.
    void CheckConsistency() override;
    void Reset() override;

    void UpdateTransformInfo() override;
    // Visible exactly while the emitter holds particles; without an emitter it stops being
    // refreshed.
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // ---- UV animation ----
    void BuildUVTiles();
    // 0 or less stores 1; a change rebuilds the table.
    void SetXTile(int tiles);
    void SetYTile(int tiles);
    int GetXTile() const { return m_UVAnimation.xTile; }
    int GetYTile() const { return m_UVAnimation.yTile; }
    void SetCycles(float cycles);
    float GetCycles() const { return m_UVAnimation.cycles; }
    // A copy of the rectangles; more than 0x0FFFFFFF gives no table.
    void SetUVTiles(const Rectf* rects, size_t count);
    const dynamic_array<Rectf>& GetUVTiles() const { return m_UVTiles; }

    // ---- settings ----
    LegacyParticleRenderMode GetRenderMode() const { return static_cast<LegacyParticleRenderMode>(m_StretchParticles); }
    void SetRenderMode(LegacyParticleRenderMode mode) { m_StretchParticles = mode; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float fraction) { m_MaxParticleSize = fraction; }

    // The game object's emitter, or null.
    ParticleEmitter* GetEmitter() const;

private:
    struct UVAnimation
    {
        int xTile = 1;
        int yTile = 1;
        float cycles = 1.0f;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
        static const char* GetTypeString() { return "UVAnimation"; }
    };

    int m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;          // stretch per unit of size
    float m_VelocityScale = 0.0f;        // stretch per unit of speed
    float m_MaxParticleSize = 0.25f;     // fraction of the view's width
    UVAnimation m_UVAnimation;
    float m_CameraVelocityScale = 0.0f;
    dynamic_array<Rectf> m_UVTiles;
};

void RegisterParticleRendererClass();
