/*
 * Draws the shadow map of one light and sets the shader keywords and constants that go with it.
 * RenderShadowMaps drives the work: it splits the view into cascades, sizes a map and takes it
 * from the temp buffer pool, gathers the casters, and hands over to a directional, spot or point
 * routine. Each routine sets the light's matrices on the device and calls RenderShadowCasters,
 * which sorts the caster parts and draws them in batches. The cascade bits in the casters' masks
 * link the two stages, so they must be written before each draw that relies on them. Splits,
 * spheres and the cascade count travel in ShadowCullData, which is filled along the way.
 */
#include "Runtime/Camera/Shadows/Shadows.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/BuiltinParamsByName.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

namespace
{
// Indexed by ShadowKeyword, so names and enum values must stay in the same order.
constexpr const char* kShadowKeywordNames[] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                                               "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};
enum ShadowKeyword
{
    kShadowsOff = 0,
    kShadowsDepth,
    kShadowsScreen,
    kShadowsCube,
    kShadowsSoft,
    kShadowsSplitSpheres,
    kShadowsNative,
    kShadowKeywordCount
};

// Sort records that need this many bytes or more go to temp memory instead of the stack.
constexpr size_t kSortRecordsOnStackBytes = 2000;

int ShadowKeywordIndex(ShadowKeyword keyword)
{
    return GetOrCreateShaderKeyword(kShadowKeywordNames[keyword]);
}

void SetKeyword(ShadowKeyword keyword, bool enabled)
{
    ShaderKeywordSet& keywords = GetActiveShaderKeywords();
    if (enabled)
        keywords.Enable(ShadowKeywordIndex(keyword));
    else
        keywords.Disable(ShadowKeywordIndex(keyword));
}

// The name is looked up once and kept in the static; later calls just return its index.
int ShadowProjectionParamsName()
{
    static FastPropertyName s_Name;
    if (!s_Name.IsValid())
        s_Name.Init("_ShadowProjectionParams");
    return s_Name.index;
}

// Near goes to y and far to z. Without a global property sheet nothing is set.
void SetShadowProjectionParams(float nearPlane, float farPlane)
{
    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
        globals->SetVector(ShadowProjectionParamsName(), Vector4f(0.0f, nearPlane, farPlane, 0.0f));
}

// Looks for the inverted infinities of a box that nothing was added to: min at +infinity or max at
// -infinity. One such axis is enough to call the box empty.
bool IsEmptyBounds(const MinMaxAABB& bounds)
{
    const Vector3f& min = bounds.GetMin();
    const Vector3f& max = bounds.GetMax();
    return min.x == INFINITY || min.y == INFINITY || min.z == INFINITY || max.x == -INFINITY || max.y == -INFINITY ||
           max.z == -INFINITY;
}

// Clip space to [0, 1] in x, y and z.
Matrix4x4f ClipToTextureMatrix()
{
    // Halves, then shifts by a half: -1 becomes 0, 0 becomes 0.5 and 1 stays 1. It expects clip
    // depth to run from -1 to 1 like x and y.
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 0.5f;
    m.Get(1, 1) = 0.5f;
    m.Get(2, 2) = 0.5f;
    m.Get(0, 3) = 0.5f;
    m.Get(1, 3) = 0.5f;
    m.Get(2, 3) = 0.5f;
    return m;
}

// Lights look along their +z while a view matrix looks along -z. Multiplied on the left of a
// world-to-light matrix, this negates the resulting z and joins the two conventions.
Matrix4x4f FlipZ()
{
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return flip;
}

void ClearShadowTarget()
{
    // Depth 1 is the far plane, so texels that no caster covers hold the farthest depth. The white
    // matters for point lights, whose faces have a colour format.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearAll, white, 1.0f, 0);
}

// The view matrix of a camera at position looking along the light's axes.
Matrix4x4f LightViewAt(const Matrix4x4f& lightToWorld, const Vector3f& position)
{
    // Keeps the light's rotation and replaces its position, then inverts, so one light can have a
    // separate viewpoint for each cascade.
    Matrix4x4f cameraToWorld = lightToWorld;
    cameraToWorld.SetPosition(position);
    Matrix4x4f worldToCamera;
    Matrix4x4f::InvertAffine(cameraToWorld, worldToCamera);
    return MultiplyMatrices4x4(FlipZ(), worldToCamera);
}

struct CascadeGrid
{
    int columns = 1;
    int rows = 1;
};

// Two cascades lie side by side and four form a square. RenderShadowMaps halves the map's height
// for two, which keeps the cells square: a 2048 x 1024 map holds two cells of 1024 x 1024.
CascadeGrid GridFor(int cascadeCount)
{
    if (cascadeCount == 2)
        return {2, 1};
    if (cascadeCount == 4)
        return {2, 2};
    return {1, 1};
}

// How far along the view the stable-fit sphere contains the frustum: the depth at which the
// frustum's corner ray leaves the cull sphere, per unit of shadow distance.
float StableFitDepthFactor(const Camera& camera)
{
    // With a shadow distance of 1, the sphere's centre lies k along the view and its radius is 1 -
    // k. A corner ray at depth d is d * c long, so it leaves the sphere where d * d * c2 - 2 * d *
    // k + k * k = (1 - k) * (1 - k); the return value is the larger root. For k = 0.5, a 90 degree
    // field of view and aspect 1, c2 is 3 and the factor is 1/3.
    const float k = CalculateShadowSphereForwardFactor(camera);
    const float tanHalf = std::tan(camera.GetFov() * 0.5f * 3.14159265f / 180.0f);
    const float aspect = camera.GetAspect();
    const float c = std::sqrt(1.0f + tanHalf * tanHalf * (1.0f + aspect * aspect));
    const float c2 = c * c;
    return (std::sqrt(k * k - c2 * k * k + c2 * (1.0f - k) * (1.0f - k)) + k) / c2;
}

// Fits an orthographic box around one slice of the view, working in light space, where z grows
// away from the light. Stable fit boxes the slice's bounding sphere; close fit boxes the overlap
// of slice and receivers. The box is then stretched towards the light for the casters. The view
// distances in cascade are left as the caller set them.
void FitDirectionalCascade(const Vector3f sliceCorners[8], const Matrix4x4f& worldToLight, const Matrix4x4f& lightToWorld,
                           const MinMaxAABB& receiverBounds, const MinMaxAABB& casterBounds, bool stable, int cellSize,
                           ShadowCascadeInfo& cascade)
{
    Vector3f centerLight;
    Vector3f halfSize;
    if (stable)
    {
        Vector3f center;
        float radius = 0.0f;
        CalculateFrustumBoundingSphere(sliceCorners, center, radius);
        // A sphere's box has the same size however the view turns, which the texel snapping below
        // depends on for a steady map. The radius is stored squared, as the split spheres expect
        // it.
        cascade.outerSphere = Vector4f(center, radius * radius);
        centerLight = worldToLight.MultiplyPoint3(center);
        halfSize = Vector3f(radius, radius, radius);
    }
    else
    {
        MinMaxAABB slice;
        for (int i = 0; i < 8; ++i)
            slice.Encapsulate(worldToLight.MultiplyPoint3(sliceCorners[i]));
        MinMaxAABB receivers;
        Vector3f corners[8];
        // The receiver box is aligned to the world axes, so all eight corners must be turned into
        // light space; its min and max alone would not bound it there.
        AABB(receiverBounds).GetCorners(corners);
        for (const Vector3f& corner : corners)
            receivers.Encapsulate(worldToLight.MultiplyPoint3(corner));
        const Vector3f min = Max(slice.GetMin(), receivers.GetMin());
        const Vector3f max = Min(slice.GetMax(), receivers.GetMax());
        // The slice holds no receivers, so nothing in it can show a shadow. The cascade is
        // switched off, and its projection is still given valid values.
        if (min.x > max.x || min.y > max.y || min.z > max.z)
        {
            cascade.enabled = false;
            cascade.projectionMatrix.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
            return;
        }
        centerLight = (min + max) * 0.5f;
        halfSize = (max - min) * 0.5f;
    }

    // Casters between the light and the fitted box still throw their shadows into it.
    float towardsLight = halfSize.z;
    if (casterBounds.IsValid())
    {
        Vector3f corners[8];
        AABB(casterBounds).GetCorners(corners);
        // Light-space z falls towards the light, so centre minus corner is how far a corner sticks
        // out on the light's side. With the centre at z = 5 and a corner at z = -20, the box must
        // reach 25 towards the light.
        for (const Vector3f& corner : corners)
            towardsLight = std::max(towardsLight, centerLight.z - worldToLight.MultiplyPoint3(corner).z);
    }
    // The lower limit keeps the near and far planes apart even for a flat box, as both are
    // multiples of extent.
    const float extent = std::max(halfSize.z, std::max(towardsLight, 0.0001f));

    // Whole texels of the cell keep the map from crawling as the camera moves.
    const float texelX = 2.0f * halfSize.x / static_cast<float>(std::max(cellSize, 1));
    const float texelY = 2.0f * halfSize.y / static_cast<float>(std::max(cellSize, 1));
    Vector3f position = centerLight;
    // Steps back 1.1 extents with the near plane at 0.1, so the depth range starts one extent
    // before the centre and ends 1.1 extents behind it. For extent 10 the viewpoint is 11 before
    // the centre, with planes at 1 and 22.
    position.z -= 1.1f * extent;
    // Cuts the position down to a whole number of texels: with texels of 0.5, 3.7 becomes 3.5. The
    // check skips a box without width, where fmod by zero would give NaN.
    if (texelX > 0.0f)
        position.x -= std::fmod(position.x, texelX);
    if (texelY > 0.0f)
        position.y -= std::fmod(position.y, texelY);

    cascade.enabled = true;
    cascade.lightPosition = lightToWorld.MultiplyPoint3(position);
    cascade.nearPlane = 0.1f * extent;
    cascade.farPlane = 2.2f * extent;
    cascade.viewMatrix = LightViewAt(lightToWorld, cascade.lightPosition);
    cascade.projectionMatrix.SetOrtho(-halfSize.x, halfSize.x, -halfSize.y, halfSize.y, cascade.nearPlane,
                                      cascade.farPlane);
}

// Draws the cascades into cells of one map in four passes: fit each cascade, build its texture
// matrix, mask the casters, draw. The order matters, because the masks read the fitted cascades
// and the drawing reads the masks.
void RenderDirectionalShadows(ShadowCullData& data, const Light& light, RenderTexture& map, ShadowCasters& casters,
                              const ShadowCasterParts& parts, const MinMaxAABB& receiverBounds,
                              const MinMaxAABB& casterBounds, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&map, 0, -1, 0);
    // Clears the whole map once, before any cell is drawn, so later cascades must not clear again.
    ClearShadowTarget();
    const int cascadeCount = data.cascadeCount;
    const CascadeGrid grid = GridFor(cascadeCount);
    const int cellWidth = map.GetWidth() / grid.columns;
    const int cellHeight = map.GetHeight() / grid.rows;

    const Camera& camera = *data.camera;
    const QualitySetting* const quality = GetCurrentQualitySetting();
    const bool stable = quality != nullptr && quality->GetShadowProjection() != kShadowProjectionCloseFit;
    const float nearPlane = data.projectionNear;
    // Stable fit ends the cascades where the cull sphere stops covering the corners of the view,
    // which can be well short of the shadow distance: with a factor of 1/3, 150 becomes 50.
    const float depth = stable ? StableFitDepthFactor(camera) * data.shadowDistance : data.shadowDistance;

    Matrix4x4f lightToWorld;
    Matrix4x4f::InvertAffine(light.GetWorldToLocalMatrix(), lightToWorld);
    // Dropping the light's position leaves a pure change of axes about the world origin. The texel
    // grid used for snapping is then fixed in the world, and moving a directional light does not
    // shift it.
    lightToWorld.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Matrix4x4f worldToLight;
    Matrix4x4f::InvertAffine(lightToWorld, worldToLight);

    ShadowCascadeInfo cascades[kMaxShadowCascades];
    Vector3f frustumCorners[8];
    CalculateFrustumCorners(data.inverseShadowClip, frustumCorners);
    const float range = data.projectionFar - nearPlane;
    // Guards the divisions by range below and skips fitting when the shadow depth ends at or
    // before the near plane. All cascades then stay disabled, and the map remains as cleared.
    const bool anyDepth = range > 0.0f && (depth - nearPlane) / range > 0.00001f;
    for (int i = 0; i < cascadeCount && anyDepth; ++i)
    {
        ShadowCascadeInfo& cascade = cascades[i];
        // Taken from the fractions and not from data.splitDistances, because depth may be shorter
        // than the shadow distance. With near 0 and depth 75, four cascades end at 5, 15, 35 and
        // 75.
        cascade.minViewDistance = nearPlane + data.splitFractions[i] * (depth - nearPlane);
        cascade.maxViewDistance = nearPlane + data.splitFractions[i + 1] * (depth - nearPlane);
        Vector3f slice[8];
        // The corners span the full projection range, so the slice limits are turned into
        // fractions of that range and not of the shadow depth.
        GetFrustumSliceCorners(frustumCorners, (cascade.minViewDistance - nearPlane) / range,
                               (cascade.maxViewDistance - nearPlane) / range, slice);
        FitDirectionalCascade(slice, worldToLight, lightToWorld, receiverBounds, casterBounds, stable,
                              std::min(cellWidth, cellHeight), cascade);
        // Replaces the cleared value from SetupShadowCascades. Close fit leaves outerSphere at
        // zero, so zeros are stored here in that case.
        data.splitSpheres[i] = cascade.outerSphere;
    }

    const Matrix4x4f toTexture = ClipToTextureMatrix();
    for (int i = 0; i < cascadeCount; ++i)
    {
        ShadowCascadeInfo& cascade = cascades[i];
        if (!cascade.enabled)
        {
            outMatrices[i].SetIdentity();
            continue;
        }
        const int column = i % grid.columns;
        const int row = i / grid.columns;
        Matrix4x4f cell;
        cell.SetIdentity();
        // Shrinks the unit square to one cell and moves it into place. Cascade 3 of 4 has column 1
        // and row 1, so its coordinates run from 0.5 to 1 both ways. The viewport in the drawing
        // loop must use the same column and row.
        cell.Get(0, 0) = 1.0f / static_cast<float>(grid.columns);
        cell.Get(1, 1) = 1.0f / static_cast<float>(grid.rows);
        cell.Get(0, 3) = static_cast<float>(column) / static_cast<float>(grid.columns);
        cell.Get(1, 3) = static_cast<float>(row) / static_cast<float>(grid.rows);
        cascade.shadowMatrix =
            MultiplyMatrices4x4(cell, MultiplyMatrices4x4(toTexture, MultiplyMatrices4x4(cascade.projectionMatrix, cascade.viewMatrix)));
        outMatrices[i] = cascade.shadowMatrix;
    }

    // Needs all cascades fitted and their matrices set, so it cannot move into either loop above.
    CalculateCascadeCasterMasks(casters, cascades, data, worldToLight, cascadeCount);

    const float bias = light.GetShadowSettings().m_Bias;
    for (int i = 0; i < cascadeCount; ++i)
    {
        const ShadowCascadeInfo& cascade = cascades[i];
        if (!cascade.enabled)
            continue;
        device.SetProjectionMatrix(cascade.projectionMatrix);
        device.SetViewMatrix(cascade.viewMatrix.GetPtr());
        // Element (2, 2) scales view depth to clip depth, so the bias shrinks as a cascade gets
        // deeper. It is read back from the device and must therefore follow SetProjectionMatrix.
        // The 1 in y differs from the 0 that spot lights pass.
        SetBuiltinVectorByName(device, "tamso_LightShadowBias",
                               Vector4f(-bias * device.GetProjectionMatrix().Get(2, 2), 1.0f, 0.0f, 0.0f));
        SetShadowProjectionParams(cascade.nearPlane, cascade.farPlane);
        const int column = i % grid.columns;
        const int row = i / grid.columns;
        // A lone cascade leaves a border of one texel at the cleared depth: a 1024 cell is drawn
        // from 1 with a size of 1022. Cells that share a map are filled to their edges.
        const int inset = cascadeCount == 1 ? 1 : 0;
        device.SetViewport(column * cellWidth + inset, row * cellHeight + inset, cellWidth - 2 * inset,
                           cellHeight - 2 * inset);
        RenderShadowCasters(i, casters, parts, data);
    }
}

// Uses a single square projection as wide as the cone, and fills just outMatrices[0]. The casters
// are drawn as cascade 0, the bit that a new ShadowCaster has set by default.
void RenderSpotShadows(const ShadowCullData& data, const Light& light, RenderTexture& map, const ShadowCasters& casters,
                       const ShadowCasterParts& parts, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&map, 0, -1, 0);
    ClearShadowTarget();
    const Matrix4x4f view = MultiplyMatrices4x4(FlipZ(), light.GetWorldToLocalMatrix());
    // The near plane follows the range, so the ratio of far to near is 25 for each spot light: a
    // range of 10 gives 0.4.
    const float nearPlane = 0.04f * light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspective(light.GetSpotAngle(), 1.0f, nearPlane, light.GetRange());
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view.GetPtr());
    SetBuiltinVectorByName(device, "tamso_LightShadowBias", Vector4f(light.GetShadowSettings().m_Bias, 0.0f, 0.0f, 0.0f));
    SetShadowProjectionParams(nearPlane, light.GetRange());
    outMatrices[0] = MultiplyMatrices4x4(ClipToTextureMatrix(), MultiplyMatrices4x4(projection, view));
    RenderShadowCasters(0, casters, parts, data);
}

// Right, up and back of each cube face as the light looks out through it.
struct CubeFaceAxes
{
    Vector3f right;
    Vector3f up;
    Vector3f back;
};
// Indexed by the face number given to RenderTexture::SetActive, in the order +x, -x, +y, -y, +z,
// -z. The view looks against back, so the first entry, with back at -x, looks along +x.
const CubeFaceAxes kCubeFaces[6] = {
    {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)}, {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},   {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},  {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)}};

// Draws the casters once per cube face, with a 90 degree square view so that the six faces meet
// without gaps. It returns no shadow matrix; the light's position and inverse range are set for
// the shaders instead.
void RenderPointShadows(const ShadowCullData& data, const Light& light, RenderTexture& map, ShadowCasters& casters,
                        const ShadowCasterParts& parts)
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    SetBuiltinVectorByName(device, "_LightPositionRange", Vector4f(position, 1.0f / range));
    // Short ranges pull the near plane in: range 0.5 gives 0.005, and from range 1 upwards it
    // stays at 0.01. The far plane lies 1% beyond the range, so casters right at its limit are not
    // clipped.
    const float nearPlane = std::min(0.01f, 0.01f * range);
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        // Each face is a render target of its own, so each needs its own clear.
        RenderTexture::SetActive(&map, 0, face, 0);
        ClearShadowTarget();
        Matrix4x4f rotation;
        rotation.SetRows(kCubeFaces[face].right, kCubeFaces[face].up, kCubeFaces[face].back);
        Matrix4x4f translation;
        translation.SetTranslate(-position);
        const Matrix4x4f view = MultiplyMatrices4x4(rotation, translation);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view.GetPtr());
        SetShadowProjectionParams(nearPlane, farPlane);
        Plane planes[kPlaneFrustumNum];
        ExtractProjectionPlanes(MultiplyMatrices4x4(projection, view), planes);
        // Reuses bit 0 of the mask to say whether the caster touches this face. It is rewritten
        // for each face, so a caster that spans several is drawn in each of them, and after the
        // loop the masks describe the last face.
        for (ShadowCaster& caster : casters)
            caster.cascadeMask = IntersectAABBPlaneBounds(*caster.worldAABB, planes, 4) ? 1u : 0u;
        RenderShadowCasters(0, casters, parts, data);
    }
}

// Native shadow maps and soft shadows get bilinear lookups. Other maps are read unfiltered, as a
// blend of two stored depths is the depth of neither surface.
bool FilteredShadowLookups(int format, const Light& light)
{
    return format == kRTFormatShadowMap || light.GetShadowType() >= kShadowSoft;
}
}

// Looks the names up ahead of use and ignores the returned indices; the lookups create and cache
// what later calls need.
void InitializeShadowKeywords()
{
    for (int keyword = 0; keyword < kShadowKeywordCount; ++keyword)
        ShadowKeywordIndex(static_cast<ShadowKeyword>(keyword));
    ShadowProjectionParamsName();
}

// One missing feature turns shadows off for all light types, so render-to-cubemap is required even
// where no point light is used.
bool CheckPlatformSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.shaderCaps >= 20 && caps.hasNativeDepthTexture &&
           caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.hasRenderToCubemap && caps.npotRTSupport != 0;
}

bool ShouldUseScreenSpaceShadows()
{
    const QualitySetting* const quality = GetCurrentQualitySetting();
    return GetGraphicsCaps().needsShadowCollector && quality != nullptr && quality->GetShadows() >= kShadowQualityAll &&
           quality->shadowDistance > 0.0f;
}

// Goes through the whole table, so a keyword added to the enum is switched off here without
// further changes.
void SetNoShadowsKeywords()
{
    for (int keyword = 0; keyword < kShadowKeywordCount; ++keyword)
        SetKeyword(static_cast<ShadowKeyword>(keyword), keyword == kShadowsOff);
}

// Leaves exactly one of SHADOWS_SCREEN, SHADOWS_CUBE and SHADOWS_DEPTH enabled, and sets the soft,
// split-sphere and native keywords on top. Keywords are global state that outlives the call, so
// each path must also disable the ones it does not want.
void SetShadowsKeywords(LightType lightType, LightShadowType shadowType, bool screenSpace, bool softAllowed)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const QualitySetting* const quality = GetCurrentQualitySetting();
    SetKeyword(kShadowsOff, false);
    SetKeyword(kShadowsNative, false);
    SetKeyword(kShadowsSoft, shadowType == kShadowSoft && softAllowed);
    SetKeyword(kShadowsSplitSpheres, shadowType != kShadowNone && lightType == kLightDirectional && quality != nullptr &&
                                         quality->GetShadowProjection() == kShadowProjectionStableFit);
    // Tested before the light type, so screen-space shadows win for a point light as well.
    if (screenSpace)
    {
        SetKeyword(kShadowsScreen, true);
        SetKeyword(kShadowsDepth, false);
        SetKeyword(kShadowsCube, false);
        SetKeyword(kShadowsNative, caps.hasNativeShadowMap);
        return;
    }
    // Returns with SHADOWS_NATIVE still off, since point light maps are ARGB32 cubes even on
    // devices with native shadow maps.
    if (lightType == kLightPoint)
    {
        SetKeyword(kShadowsCube, true);
        SetKeyword(kShadowsDepth, false);
        SetKeyword(kShadowsScreen, false);
        return;
    }
    SetKeyword(kShadowsDepth, true);
    SetKeyword(kShadowsScreen, false);
    SetKeyword(kShadowsCube, false);
    SetKeyword(kShadowsNative, caps.hasNativeShadowMap);
}

namespace
{
// The cascade count (2 or 4 from the quality level for a directional light seen in perspective
// on a device that draws them, else 1) and the split distances and fractions, each past the last
// cascade 1.1 times the one before; the split spheres cleared.
int SetupShadowCascades(ShadowCullData& data, const Light& light, const Camera& camera)
{
    int cascadeCount = 1;
    if (light.GetType() == kLightDirectional && !camera.GetOrthographic())
    {
        const QualitySetting* const quality = GetCurrentQualitySetting();
        const int renderer = GetGfxDevice().GetRenderer();
        cascadeCount = renderer == 8 || renderer == 11 || quality == nullptr ? 1 : quality->shadowCascades;
        // Other counts from the quality level fall back to 1, as the splits and the cell grid
        // handle just 1, 2 and 4.
        if (cascadeCount != 2 && cascadeCount != 4)
            cascadeCount = 1;
        CalculateShadowSplitDistances(data.projectionNear, data.shadowDistance, cascadeCount, data.splitDistances,
                                      data.splitFractions);
    }
    else
    {
        data.splitDistances[0] = data.projectionNear;
        data.splitDistances[1] = data.shadowDistance;
        data.splitFractions[0] = 0.0f;
        data.splitFractions[1] = 1.0f;
    }
    // Gives the unused entries rising values, because the shader constants are filled from all
    // five distances. One cascade that ends at 100 is followed by 110, 121 and about 133.
    for (int i = cascadeCount + 1; i <= kMaxShadowCascades; ++i)
    {
        data.splitDistances[i] = data.splitDistances[i - 1] * 1.1f;
        data.splitFractions[i] = data.splitFractions[i - 1] * 1.1f;
    }
    data.cascadeCount = cascadeCount;
    // No squared distance is below minus infinity, so an unused sphere contains no point.
    for (Vector4f& sphere : data.splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -INFINITY);
    return cascadeCount;
}

// The casters of the light's shadows, told to the renderer scene as visible, with their parts,
// the bounds of all of them and of those in view (the receivers when none is); false without
// casters.
bool GatherShadowCasters(const Light& light, ShadowCullData& data, const MinMaxAABB& receivers, ShadowCasters& casters,
                         ShadowCasterParts& parts, MinMaxAABB& allCasterBounds, MinMaxAABB& viewCasterBounds)
{
    // Without scene culling parameters, lightmapped casters are kept.
    const bool excludeLightmapped =
        data.sceneCullParameters != nullptr && data.sceneCullParameters->excludeLightmappedShadowCasters;
    CullResults visible;
    CullShadowCasters(light, data, excludeLightmapped, visible);
    if (RendererScene* const scene = GetRendererScenePtr())
        scene->NotifyVisible(visible);
    casters.reserve(64);
    parts.reserve(64);
    CollectShadowCasterParts(light, data, visible, casters, parts, viewCasterBounds);
    if (casters.empty())
        return false;
    // Covers casters outside the view too: they can still lie between the light and a fitted
    // cascade, and the directional fit stretches its depth range to reach them.
    for (const ShadowCaster& caster : casters)
    {
        allCasterBounds.Encapsulate(caster.worldAABB->GetMin());
        allCasterBounds.Encapsulate(caster.worldAABB->GetMax());
    }
    if (!viewCasterBounds.IsValid())
        viewCasterBounds = receivers;
    return true;
}
}

// Returns a buffer from the temp pool, which the caller must give back, or null when the light
// gets no shadows. Null covers missing input, a map that does not fit the memory budget or cannot
// be created, and a light without casters. On success the render target, viewport, projection and
// view stay as the shadow passes left them, so the caller must set its own before it draws. The
// splits in data can change even when null is returned.
RenderTexture* RenderShadowMaps(ShadowCullData& data, const ActiveLight& activeLight, const MinMaxAABB& receiverBounds,
                                Matrix4x4f outMatrices[kMaxShadowCascades])
{
    if (IsEmptyBounds(receiverBounds) || activeLight.light == nullptr || data.camera == nullptr)
        return nullptr;
    const Light& light = *activeLight.light;
    const Camera& camera = *data.camera;
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const LightType type = light.GetType();
    // The highest resolution gives a shift of 0, and each step below it halves the map's sides.
    data.shadowMapSizeShift = kShadowResolutionVeryHigh - light.GetShadowResolution();

    const int cascadeCount = SetupShadowCascades(data, light, camera);
    // Cascades beyond the count get zero matrices here; the routines for directional and spot
    // lights fill the lower ones.
    for (int i = cascadeCount; i < kMaxShadowCascades; ++i)
        outMatrices[i].SetZero();

    // Size and format.
    ShadowMapSizeInput sizeInput;
    sizeInput.lightType = type;
    sizeInput.screenWidth = data.viewport.width;
    sizeInput.screenHeight = data.viewport.height;
    sizeInput.lightWidth = activeLight.screenRect.width;
    sizeInput.lightHeight = activeLight.screenRect.height;
    sizeInput.resolutionShift = data.shadowMapSizeShift;
    sizeInput.videoMemoryMB = caps.videoMemoryMB;
    sizeInput.maxTextureSize = caps.maxTextureSize;
    sizeInput.maxCubeMapSize = caps.maxCubeMapSize;
    const int size = CalculateShadowMapSize(sizeInput);
    const bool cube = type == kLightPoint;
    if (cube && !caps.hasRenderToCubemap)
        return nullptr;
    const RenderTextureFormat format =
        cube ? kRTFormatARGB32 : (caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth);
    int width = size;
    // Two cascades share one row, so half the height is enough and each cell stays square.
    int height = cascadeCount == 2 ? size / 2 : size;
    if (!FitShadowMapInBudget(width, height, format, cube, caps.videoMemoryMB, device.GetRenderTextureBytes()))
        return nullptr;

    TempBufferManager* const pool = GetTempBufferManagerPtr();
    RenderTexture* const map = pool != nullptr ? pool->GetTempBuffer(width, height, kDepthFormat16, format,
                                                                     cube ? static_cast<uint32_t>(kTempBufferCubemap) : 0u, kRTReadWriteLinear, 1)
                                               : nullptr;
    if (map == nullptr)
        return nullptr;
    // Set on each use because the pool request names no filter, and a reused buffer could carry an
    // earlier one.
    map->SetFilterMode(FilteredShadowLookups(format, light) ? kTexFilterBilinear : kTexFilterNearest);
    map->ApplySettings();
    // A buffer that already exists on the device is used as it is. From here on, each early return
    // must give the buffer back to the pool first.
    if (!map->IsCreated() && !map->Create())
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }

    const MinMaxAABB receivers = receiverBounds;
    ShadowCasters casters(kMemTempAlloc);
    ShadowCasterParts parts(kMemTempAlloc);
    MinMaxAABB allCasterBounds;
    MinMaxAABB viewCasterBounds;
    if (!GatherShadowCasters(light, data, receivers, casters, parts, allCasterBounds, viewCasterBounds))
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }

    // In wireframe, casters would write just their edges and let light through their faces. The
    // earlier setting is put back once the map is drawn.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    if (type == kLightDirectional)
        RenderDirectionalShadows(data, light, *map, casters, parts, receivers, allCasterBounds, outMatrices);
    else if (type == kLightSpot)
        RenderSpotShadows(data, light, *map, casters, parts, outMatrices);
    else
        RenderPointShadows(data, light, *map, casters, parts);
    device.SetWireframe(wireframe);
    return map;
}

// Sends the data for cascades 1 to 3 and the limits of all four; the matrix of cascade 0 is not
// set here.
void SetCascadedShadowShaderParams(const Matrix4x4f matrices[kMaxShadowCascades], const float splitDistances[5],
                                   const Vector4f splitSpheres[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    SetBuiltinMatrixByName(device, "_World2Shadow1", matrices[1]);
    SetBuiltinMatrixByName(device, "_World2Shadow2", matrices[2]);
    SetBuiltinMatrixByName(device, "_World2Shadow3", matrices[3]);
    // Near and far are the same list shifted by one. Distances 0, 10, 30, 70, 150 give near (0,
    // 10, 30, 70) and far (10, 30, 70, 150), so component i bounds cascade i.
    SetBuiltinVectorByName(device, "_LightSplitsNear",
                           Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetBuiltinVectorByName(device, "_LightSplitsFar",
                           Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    SetBuiltinVectorByName(device, "tamso_ShadowSplitSpheres0", splitSpheres[0]);
    SetBuiltinVectorByName(device, "tamso_ShadowSplitSpheres1", splitSpheres[1]);
    SetBuiltinVectorByName(device, "tamso_ShadowSplitSpheres2", splitSpheres[2]);
    SetBuiltinVectorByName(device, "tamso_ShadowSplitSpheres3", splitSpheres[3]);
    SetBuiltinVectorByName(device, "tamso_ShadowSplitSqRadii",
                           Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
}

// Packs depth into the 14 low bits of a sort key. Negative depths become 0, those above 1 become
// 0x3FFF, and 0.5 becomes 8191.
uint32_t QuantizeShadowDepth(float zOverW)
{
    const float depth = std::max(zOverW, 0.0f);
    if (depth > 1.0f)
        return 0x3FFFu;
    return static_cast<uint32_t>(depth * 16383.0f) & 0x3FFFu;
}

// Draws the parts of the casters whose mask has the cascade's bit, in two passes: build and sort
// small records, then walk them and start a new batch where the state changes. Projection, view,
// viewport and target must be set beforehand. The view and world matrices are put back at the end.
void RenderShadowCasters(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowCullData& data)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetNormalizeScale(1.0f);

    // Counts parts, not casters, since each part gets its own record; the total decides where the
    // records are stored.
    size_t count = 0;
    for (const ShadowCaster& caster : casters)
        if ((caster.cascadeMask & (1u << cascade)) != 0)
            count += static_cast<size_t>(caster.endPart - caster.firstPart);
    if (count == 0)
        return;

    ShadowCasterSortData stackRecords[kSortRecordsOnStackBytes / sizeof(ShadowCasterSortData)];
    dynamic_array<ShadowCasterSortData> heapRecords(kMemTempAlloc);
    ShadowCasterSortData* records = stackRecords;
    // Below this limit the count fits the stack array even after its size was rounded down to
    // whole records.
    if (count * sizeof(ShadowCasterSortData) >= kSortRecordsOnStackBytes)
    {
        heapRecords.resize_uninitialized(count);
        records = heapRecords.data();
    }

    size_t filled = 0;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        const TransformInfo& info = renderer.GetTransformInfo();
        const Vector3f center = caster.worldAABB->GetCenter();
        const float* m = data.worldToClip.GetPtr();
        // The matrix is stored by columns, so these elements are its third and fourth rows, giving
        // clip z and w of the box centre. The depth comes from data.worldToClip and not from the
        // light, so it is the same for each cascade.
        const float z = m[2] * center.x + m[6] * center.y + m[10] * center.z + m[14];
        const float w = m[3] * center.x + m[7] * center.y + m[11] * center.z + m[15];
        const uint32_t depth = QuantizeShadowDepth(w != 0.0f ? z / w : 0.0f);
        // Depth fills bits 0 to 13, the transform type bits 14 and 15, and the static batch value
        // starts at bit 16. Depth sits lowest, so within the key it orders just those parts that
        // agree in the rest.
        const uint32_t key = depth | (static_cast<uint32_t>(info.transformType & 3) << 14) |
                             (static_cast<uint32_t>(renderer.GetStaticBatchData()) << 16);
        for (int p = caster.firstPart; p < caster.endPart; ++p)
        {
            Tamso::Material& material = *parts[p].material;
            material.GetProperties();
            // Records hold indices into casters and parts, so sorting moves small entries and
            // leaves both arrays untouched.
            records[filled++] = {key, material.GetShadowCasterHash(), static_cast<int>(c), p};
        }
    }
    std::sort(records, records + filled, [](const ShadowCasterSortData& a, const ShadowCasterSortData& b) {
        return a.SortKey() < b.SortKey();
    });

    BatchRenderer batcher(GetRenderLoopBatchRoutines());
    const VertexChannelBindings* channels = nullptr;
    uint32_t previousKey = 0;
    uint32_t previousPass = 0;
    uint32_t previousBlock = 0;
    for (size_t i = 0; i < filled; ++i)
    {
        const ShadowCasterSortData& record = records[i];
        const ShadowCaster& caster = casters[record.casterIndex];
        const ShadowCasterPart& part = parts[record.partIndex];
        BaseRenderer& renderer = *caster.node->renderer;
        const TransformInfo& info = renderer.GetTransformInfo();
        renderer.ApplyCustomProperties(device);
        const uint32_t block = renderer.GetPropertyBlockHash();
        // Depth is masked out because it orders draws but needs no new state: keys 0x10005 and
        // 0x10F00 can share a batch. The test for i == 0 makes sure the first part sets a pass, as
        // the previous values hold nothing meaningful yet.
        if (i == 0 || (record.key & ~0x3FFFu) != (previousKey & ~0x3FFFu) || record.passStateKey != previousPass ||
            block != previousBlock)
        {
            // Queued draws belong to the pass that was active when they were added, so they must
            // go out before the next pass is set.
            batcher.Flush();
            channels = part.material->SetShadowCasterPassWithShader(part.shader, part.subShaderIndex);
        }
        previousKey = record.key;
        previousPass = record.passStateKey;
        previousBlock = block;
        // When the pass yields no channels, this part and those that follow with the same state
        // are skipped.
        if (channels != nullptr)
            batcher.Add(renderer, part.subMeshIndex, *channels, info.worldMatrix, info.transformType);
    }
    // The last batch is still queued here and must be drawn before the matrices are put back.
    batcher.Flush();

    device.SetWorldMatrix(savedWorld.GetPtr());
    device.SetViewMatrix(savedView.GetPtr());
}
