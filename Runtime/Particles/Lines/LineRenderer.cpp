/*
 * Stores a list of points and draws it as one strip that is rebuilt on every draw. The setters
 * write the points and parameters and flag the bounds where needed; UpdateTransformInfo then
 * derives the world and local boxes, and Render brings the points into world space and hands them
 * to WriteStripChunk. The number of points also decides visibility, so the constructor, loading,
 * Reset and SetVertexCount each set it.
 */
#include "Runtime/Particles/Lines/LineRenderer.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Particles/Lines/StripChunk.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr TransferMetaFlags kLineSettingMetaFlags = 0x800;

AABB BoxOfPoints(const dynamic_array<Vector3f>& points)
{
    MinMaxAABB box;
    for (const Vector3f& point : points)
        box.Encapsulate(point);
    return AABB(box);
}
}

// A new line has no points yet, so it starts hidden; Reset supplies two points and opaque colours.
LineRenderer::LineRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererLine, label, mode)
{
    m_Parameters.m_StartColor = ColorRGBA32(0, 0, 0, 0);
    m_Parameters.m_EndColor = ColorRGBA32(0, 0, 0, 0);
    SetVisible(false);
}

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", kLineSettingMetaFlags);
    transfer.Transfer(m_Parameters, "m_Parameters", kLineSettingMetaFlags);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

void LineRenderer::InitializeClass()
{
    RegisterFieldRenaming("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

void LineRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The loaded list can have any length, so visibility is worked out again here: 0 or 1 points
    // hide the line, 2 show it.
    SetVisible(m_Positions.size() >= 2);
    if ((awakeMode & kDidLoadFromDisk) == 0)
        BoundsChanged();
}

void LineRenderer::Reset()
{
    Super::Reset();
    m_Positions.clear();
    m_Positions.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    m_Positions.push_back(Vector3f(0.0f, 0.0f, 1.0f));
    m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    m_UseWorldSpace = true;
    SetVisible(true);
}

void LineRenderer::PointsChanged()
{
    SetTransformChangePending(true);
    BoundsChanged();
}

void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        ErrorString("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!");
        count = 0;
    }
    // The limit is tested before the resize, so an oversized count never reaches the allocation:
    // 1048576 points pass, 1048577 do not. A negative count has become 0 by now and empties the
    // list, which hides the line below.
    if (count > kMostPositions || !m_Positions.try_resize_initialized(static_cast<size_t>(count), Vector3f(0.0f, 0.0f, 0.0f)))
    {
        ErrorStringObject(FormatString("LineRenderer.SetVertexCount: %d points are more than a line can hold (at most %d)", count,
                                       kMostPositions)
                              .c_str(),
                          this);
        return;
    }
    SetTransformChangePending(true);
    SetVisible(count >= 2);
    BoundsChanged();
}

void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    SetTransformChangePending(true);
    if (index < 0 || index >= GetVertexCount())
    {
        ErrorString("LineRenderer.SetPosition index out of bounds!");
        return;
    }
    m_Positions[static_cast<size_t>(index)] = position;
    BoundsChanged();
}

void LineRenderer::SetWidth(float startWidth, float endWidth)
{
    m_Parameters.startWidth = startWidth;
    m_Parameters.endWidth = endWidth;
    BoundsChanged();
}

void LineRenderer::SetColors(const ColorRGBAf& startColor, const ColorRGBAf& endColor)
{
    // Colours do not move the strip, so no bounds are flagged; the next Render reads the new
    // values.
    m_Parameters.m_StartColor = ColorToBytes(startColor);
    m_Parameters.m_EndColor = ColorToBytes(endColor);
}

void LineRenderer::SetUseWorldSpace(bool useWorldSpace)
{
    // The stored numbers are kept and only read differently: a point (0, 0, 1) changes from a
    // world position to one unit along the object's own z axis. That moves the line, hence the
    // full refresh.
    m_UseWorldSpace = useWorldSpace;
    PointsChanged();
}

void LineRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform& transform = GetRenderingTransform();
    // The matrix has to be current before the boxes are built, because the local-space branch
    // below transforms its box with it.
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        info.transformType = transform.CalculateWorldMatrixCached(info.worldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    const AABB box = BoxOfPoints(m_Positions);
    // The box in the space the points are stored in is exact; the other is derived from it,
    // through the inverse matrix for world points and the world matrix for local ones.
    if (m_UseWorldSpace)
    {
        info.worldAABB = box;
        Matrix4x4f worldToLocal;
        transform.GetWorldToLocalMatrix(worldToLocal);
        TransformAABB(box, worldToLocal, info.localAABB);
    }
    else
    {
        info.localAABB = box;
        TransformAABB(box, info.worldMatrix, info.worldAABB);
    }
}

void LineRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    if (m_BoundsDirty)
        BoundsChanged();
}

void LineRenderer::Render(int, const ChannelAssigns& channels)
{
    const Camera* const camera = GetRenderManager().GetCurrentCamera();
    const size_t count = m_Positions.size();
    if (count < 2 || camera == nullptr)
        return;
    // WriteStripChunk expects world-space points, so both cases fill a temporary copy and leave
    // m_Positions as it is.
    dynamic_array<Vector3f> points(kMemTempAlloc);
    if (m_UseWorldSpace)
        points.assign(m_Positions.begin(), m_Positions.end());
    else
    {
        // Each point is transformed here instead of giving the object's matrix to the device, so
        // the scale moves the points but not the width: a ribbon 0.1 wide stays 0.1 wide on an
        // object scaled by 10.
        const Transform& transform = GetRenderingTransform();
        points.resize_uninitialized(count);
        for (size_t i = 0; i < count; ++i)
            points[i] = transform.TransformPoint(m_Positions[i]);
    }

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    // WriteStripChunk needs somewhere to report its bounds; this class takes its boxes from
    // UpdateTransformInfo, so the result is dropped.
    MinMaxAABB unusedBounds;
    if (!WriteStripChunk(vbo, m_Parameters, points.data(), static_cast<int>(count), nullptr, camera->GetWorldToCameraMatrix(),
                         unusedBounds))
        return;

    // The vertices are already in camera space, so camera-to-world stands in for the object's
    // world matrix. With the object's own matrix the ribbon would be drawn away from its points.
    const Matrix4x4f cameraToWorld = camera->GetCameraToWorldMatrix();
    device.SetWorldMatrix(cameraToWorld.GetPtr());
    ApplyCustomProperties(device);
    vbo.DrawChunk(channels);
}

void RegisterLineRendererClass()
{
    RegisterClassImplementation<LineRenderer>(&LineRenderer::InitializeClass, nullptr, nullptr);
}
