#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Terrain/TerrainSerialize.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Camera;
class RenderTexture;

// How billboards tilt and fade as the camera looks down steeply.
struct TreeBillboardFactors
{
    float pitch;  // 1 - cos(pitch)
    float angle;  // 0.1 up to 40 degrees, then smoothly up to 1 at 90
};

// The imposter texture of one tree renderer: every tree prototype rendered side by side, each in
// a full-height strip as wide as its aspect ratio (at most square), by a hidden orthographic
// camera turned as the viewing camera is; rendered again when that camera turned by 0.1 degree or
// more. Without render textures it is unsupported: no texture, no camera, no billboards.
class TreeImposters
{
public:
    static constexpr int kTextureHeight = 256;
    static constexpr int kMaxTextureWidth = 2048;

    explicit TreeImposters(const TreeDatabase& database);
    // Destroys the camera's game object and the texture.
    ~TreeImposters();
    TreeImposters(const TreeImposters&) = delete;
    TreeImposters& operator=(const TreeImposters&) = delete;

    // Renders the texture again when the camera's pitch or yaw moved by 0.1 degree or more since
    // the last render, or the texture has no surface yet; the current camera is set up again
    // afterwards (without one, the default target is made active).
    void UpdateImposters(const Camera& camera);
    // From the pitch of the last render.
    TreeBillboardFactors GetBillboardFactors() const;

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTexture() const { return m_Texture; }
    Camera* GetCamera() const { return m_Camera; }
    // Per prototype, in texture coordinates.
    const TerrainVector<Rectf>& GetRects() const { return m_Rects; }
    // The imposter camera's camera-to-world matrix at the last render.
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    // How often the texture was rendered.
    int GetRenderCount() const { return m_RenderCount; }

private:
    void RenderPrototype(const Rectf& rect, const TreeDatabase::Prototype& prototype);

    const TreeDatabase& m_Database;
    TerrainVector<Rectf> m_Rects;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Supported = false;
    float m_LastPitch;
    float m_LastYaw;
    Matrix4x4f m_CameraToWorld;
    int m_RenderCount = 0;
};

// The texture width for the prototypes: the power of two nearest to the sum of their strips
// (256 x min(aspect, 1) + 1 texels each; the larger one on a tie), at most maxWidth.
int ImposterTextureWidth(const TerrainVector<TreeDatabase::Prototype>& prototypes, int maxWidth);
// Each prototype's strip in texture coordinates, in order, one texel in from each side.
void ComputeImposterRects(const TerrainVector<TreeDatabase::Prototype>& prototypes, int width, TerrainVector<Rectf>& rects);
TreeBillboardFactors BillboardFactorsForPitch(float pitchRadians);
// Whether pitch or yaw moved by 0.1 degree or more, angles compared around the circle; always
// after infinite last angles.
bool ImposterOrientationChanged(float lastPitch, float lastYaw, float pitch, float yaw);
