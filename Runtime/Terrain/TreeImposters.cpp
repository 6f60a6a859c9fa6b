/*
 * Renders tree prototypes side by side into one texture for use on billboards. The constructor
 * fixes the layout from the prototype records: a width, then one strip per prototype.
 * UpdateImposters turns a hidden camera like the viewing one, clears the whole texture and has
 * RenderPrototype draw each tree into its strip. The pitch and yaw it remembers decide whether the
 * next call renders again, and GetBillboardFactors reads that pitch, so an update has to come
 * before the factors are read.
 */
#include "Runtime/Terrain/TreeImposters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/GfxDevice/ImmediateMeshDrawing.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr float kStripTexels = 256.0f;
constexpr float kTurnThreshold = 0.0017453292f;  // 0.1 degree
constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;
constexpr HideFlags kCameraHideFlags = kHideFlagHideAndDontSave;
constexpr HideFlags kTextureHideFlags = kHideFlagDontSave;
constexpr int kTextureAwakeMode = 4;
constexpr int kImposterRenderFlags = kRenderFlagSetTargetAndViewport | kRenderFlagKeepRenderState;
const ColorRGBAf kImposterBackground(0.2f, 0.2f, 0.2f, 0.0f);

float StripWidth(const TreeDatabase::Prototype& prototype)
{
    return kStripTexels * std::min(prototype.treeAspectRatio, 1.0f);
}

// Texels needed by all strips, one spare texel each: aspect ratios of 0.5 and 2 give 128 + 1 + 256
// + 1 = 386.
float StripSum(const TerrainVector<TreeDatabase::Prototype>& prototypes)
{
    float sum = 0.0f;
    for (const TreeDatabase::Prototype& prototype : prototypes)
        sum += StripWidth(prototype) + 1.0f;
    return sum;
}

// d reduced into (-pi, pi].
float AngleDifference(float to, float from)
{
    float d = to - from;
    // The floor brings d into [0, 2 pi) whatever its sign, so a turn from 359 degrees to 1 counts
    // as 2 and not as 358.
    d -= std::floor(d / kTwoPi) * kTwoPi;
    if (d > kPi)
        d -= kTwoPi;
    return d;
}

struct ImposterProperties
{
    FastPropertyName color;
    FastPropertyName halfOverCutoff;
    FastPropertyName bendTree;
};

const ImposterProperties& GetImposterProperties()
{
    static const ImposterProperties properties = [] {
        ImposterProperties names;
        names.color.Init("_Color");
        names.halfOverCutoff.Init("_HalfOverCutoff");
        names.bendTree.Init("_TerrainEngineBendTree");
        return names;
    }();
    return properties;
}
}

int ImposterTextureWidth(const TerrainVector<TreeDatabase::Prototype>& prototypes, int maxWidth)
{
    const unsigned u = static_cast<unsigned>(StripSum(prototypes) + 0.5f);
    unsigned v = 1;
    while (v < u)
        v <<= 1;
    // v is the first power of two not below u, so v / 2 is the only other candidate. A sum of 386
    // is 130 above 256 but 126 below 512 and gives 512; a sum of 300 gives 256.
    const unsigned nearest = (u - v / 2 < v - u) ? v / 2 : v;
    return static_cast<int>(std::min<unsigned>(nearest, static_cast<unsigned>(maxWidth)));
}

void ComputeImposterRects(const TerrainVector<TreeDatabase::Prototype>& prototypes, int width, TerrainVector<Rectf>& rects)
{
    rects.clear();
    const float sum = StripSum(prototypes);
    const float texel = 1.0f / float(width);
    float offset = 0.0f;
    for (const TreeDatabase::Prototype& prototype : prototypes)
    {
        // Slots are shares of the sum, not texel counts, so they still fit after the width was
        // rounded or capped. With aspect ratios 0.5 and 2 the first slot is 128 / 386 = 0.332; at
        // width 512 its rect is 0.328 wide.
        const float slot = StripWidth(prototype) / sum;
        rects.push_back(Rectf(offset + texel, 0.0f, slot - 2.0f * texel, 1.0f));
        offset += slot;
    }
}

TreeBillboardFactors BillboardFactorsForPitch(float pitchRadians)
{
    float degrees = pitchRadians * 180.0f / kPi;
    // 350 degrees becomes -10, so the tests on the absolute value below see a shallow pitch.
    if (degrees > 90.0f)
        degrees -= 360.0f;
    TreeBillboardFactors factors;
    factors.pitch = 1.0f - std::cos(degrees * kPi / 180.0f);
    float angle = 0.0f;
    if (std::fabs(degrees) >= 40.0f)
    {
        // A smoothstep: 65 degrees gives u = 0.5 and an angle of 0.5. The floor of 0.1 below still
        // wins until about 50 degrees.
        const float u = std::clamp((std::fabs(degrees) - 40.0f) / 50.0f, 0.0f, 1.0f);
        angle = 3.0f * u * u - 2.0f * u * u * u;
    }
    factors.angle = std::max(angle, 0.1f);
    return factors;
}

bool ImposterOrientationChanged(float lastPitch, float lastYaw, float pitch, float yaw)
{
    // Infinite angles need their own test: AngleDifference would turn them into NaN, which never
    // reaches the threshold, and the first render would not happen.
    if (!std::isfinite(lastPitch) || !std::isfinite(lastYaw))
        return true;
    return std::fabs(AngleDifference(pitch, lastPitch)) >= kTurnThreshold ||
           std::fabs(AngleDifference(yaw, lastYaw)) >= kTurnThreshold;
}

TreeImposters::TreeImposters(const TreeDatabase& database)
    : m_Database(database), m_Rects(kMemTerrain), m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity())
{
    m_CameraToWorld.SetIdentity();
    if (!RenderTexturesSupported())
        return;
    m_Supported = true;
    const TerrainVector<TreeDatabase::Prototype>& prototypes = database.GetPrototypes();
    const int width = ImposterTextureWidth(prototypes, kMaxTextureWidth);
    ComputeImposterRects(prototypes, width, m_Rects);

    m_Texture = static_cast<RenderTexture*>(Object::Produce(ClassID(RenderTexture), 0, kMemTexture, kCreateObjectDefault));
    m_Texture->Reset();
    m_Texture->SetHideFlags(kTextureHideFlags);
    m_Texture->SetWidth(width);
    m_Texture->SetHeight(kTextureHeight);
    m_Texture->SetColorFormat(kRTFormatARGB32);
    m_Texture->SetDepthFormat(kDepthFormat16);
    m_Texture->SetName("Tree Imposter Texture");
    m_Texture->SetMipMap(true);
    m_Texture->SetMipMapBias(-1.0f);
    m_Texture->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(kTextureAwakeMode));

    Tamso::GameObject& gameObject = CreateGameObjectWithHideFlags("Imposter Camera", true, kCameraHideFlags, "Camera", nullptr);
    m_Camera = static_cast<Camera*>(gameObject.QueryComponentExactType(ClassID(Camera)));
    m_Camera->SetTargetTexture(m_Texture);
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->SetBackgroundColor(kImposterBackground);
    m_Camera->SetOrthographic(true);
    // With an empty culling mask the camera draws no scene objects; RenderPrototype draws the
    // trees itself. Being disabled, it renders only when told to.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

TreeImposters::~TreeImposters()
{
    // Both pointers stay null without render texture support. The camera goes first because the
    // texture is its target.
    if (m_Camera != nullptr)
        DestroyObjectWithChecks(m_Camera->GetGameObject());
    if (m_Texture != nullptr)
        DestroyObjectWithChecks(m_Texture);
}

TreeBillboardFactors TreeImposters::GetBillboardFactors() const
{
    return BillboardFactorsForPitch(m_LastPitch);
}

void TreeImposters::UpdateImposters(const Camera& camera)
{
    if (!m_Supported)
        return;
    const Vector3f euler = QuaternionToEuler(camera.GetGameObject()->GetTransform()->GetRotation());
    if (m_Texture->IsCreated() && !ImposterOrientationChanged(m_LastPitch, m_LastYaw, euler.x, euler.y))
        return;
    // Stored only when rendering, so turns below the threshold add up over several calls until
    // they reach it.
    m_LastPitch = euler.x;
    m_LastYaw = euler.y;
    Transform& transform = *m_Camera->GetGameObject()->GetTransform();
    // The euler angles are in radians, the transform takes degrees. Roll is dropped, so the
    // viewing camera's sideways tilt does not reach the texture.
    transform.SetLocalEulerAngles(Vector3f(euler.x * 57.2958f, euler.y * 57.2958f, 0.0f));
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();

    Camera* const previous = GetRenderManager().GetCurrentCamera();
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    // RenderPrototype leaves kClearNothing and the last strip's viewport behind, so both are set
    // again for this pass, which clears the entire texture.
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->RenderFromScript(kImposterRenderFlags, nullptr, nullptr);
    const TerrainVector<TreeDatabase::Prototype>& prototypes = m_Database.GetPrototypes();
    // The rects date from construction while the records can be refreshed later, hence the second
    // bound.
    for (size_t i = 0; i < prototypes.size() && i < m_Rects.size(); ++i)
        RenderPrototype(m_Rects[i], prototypes[i]);
    if (previous != nullptr)
        previous->SetupFromScript();
    else
        RenderTexture::SetActive(nullptr);
    ++m_RenderCount;
}

void TreeImposters::RenderPrototype(const Rectf& rect, const TreeDatabase::Prototype& prototype)
{
    Mesh* const mesh = prototype.mesh;
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform& transform = *m_Camera->GetGameObject()->GetTransform();
    const Vector3f centre(0.0f, prototype.treeTop - prototype.treeHeight * 0.5f, 0.0f);
    // Backs away from the middle of the mesh bounds' height: 28 units for a tree 10 high and 4
    // wide. The projection is orthographic, so the distance does not change the tree's size.
    transform.SetPosition(centre + transform.TransformDirection(Vector3f(0.0f, 0.0f, -2.0f * (prototype.treeHeight + prototype.treeWidth))));
    m_Camera->SetClearFlags(kClearNothing);
    m_Camera->SetNormalizedViewportRect(rect);
    m_Camera->SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    // Half the visible height. A tree 10 high and 4 wide gets size 5 at aspect 0.4, a view of 10
    // by 4; one 4 high and 8 wide gets size 4 at aspect 1, a view of 8 by 8.
    m_Camera->SetOrthographicSize(std::max(prototype.treeHeight, prototype.treeWidth) * 0.5f);
    m_Camera->RenderFromScript(kImposterRenderFlags, nullptr, nullptr);

    const ImposterProperties& names = GetImposterProperties();
    Matrix4x4f identity;
    identity.SetIdentity();
    // Read after SetPosition, since the matrix depends on where this prototype put the camera.
    const Matrix4x4f worldToCamera = m_Camera->GetWorldToCameraMatrix();
    MeshDrawable drawable(*mesh);
    // Only sub-meshes that have a material are drawn.
    const size_t count = std::min<size_t>(prototype.imposterMaterials.size(), mesh->GetSubMeshCount());
    for (size_t i = 0; i < count; ++i)
    {
        Tamso::Material& material = *prototype.imposterMaterials[i];
        material.SetColor(names.color.index, prototype.originalColors[i]);
        material.SetFloat(names.halfOverCutoff.index, prototype.halfOverCutoff[i]);
        material.SetMatrix(names.bendTree.index, identity.GetPtr());
        for (int pass = 0; pass < material.GetPassCount(); ++pass)
        {
            if (!ShouldRenderPass(pass, material))
                continue;
            if (const VertexChannelBindings* const channels = material.SetPass(pass))
                DrawMeshNowTRS(*channels, drawable, Vector3f::zero, Quaternionf::identity(), int(i), &worldToCamera);
        }
    }
}
