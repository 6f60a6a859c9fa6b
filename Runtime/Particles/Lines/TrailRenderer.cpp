/*
 * Records where a game object has been and draws that history as a strip. A transform change only
 * sets m_Moved; UpdateRenderer later drops expired points, takes at most one new sample and grows
 * m_Bounds, and Render draws the history and fits m_Bounds to what was drawn. m_Points and m_Times
 * are parallel arrays, newest first, and must be changed together.
 */
#include "Runtime/Particles/Lines/TrailRenderer.h"

#include <algorithm>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Particles/Lines/StripChunk.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
constexpr TransferMetaFlags kTrailSettingMetaFlags = 0x800;
// Destroys as soon as the delayed calls run.
constexpr float kAutodestructDelay = -100.0f;

float SquaredDistance(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The ribbon turns to face the camera and can extend in any direction, so the half width is added
// on every axis.
void Grow(MinMaxAABB& box, const Vector3f& point, float halfWidth)
{
    const Vector3f margin(halfWidth, halfWidth, halfWidth);
    box.Encapsulate(point + margin);
    box.Encapsulate(point - margin);
}
}

TrailRenderer::TrailRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode) {}

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", kTrailSettingMetaFlags);
    transfer.Transfer(m_Parameters.startWidth, "m_StartWidth", kTrailSettingMetaFlags);
    transfer.Transfer(m_Parameters.endWidth, "m_EndWidth", kTrailSettingMetaFlags);
    transfer.Transfer(m_Colors, "m_Colors", kTrailSettingMetaFlags);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    // Reading with autodestruct off forgets any earlier trail; if it is switched on later, the
    // object is kept until a trail of two points has been seen again.
    if (transfer.IsReading() && !m_Autodestruct)
        m_HadTrail = false;
}

IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

void TrailRenderer::InitializeClass()
{
    RegisterMessageCallback(ClassID(TrailRenderer), kOnTransformChanged, &TrailRenderer::OnTransformChanged);
}

void TrailRenderer::OnTransformChanged(Object* receiver, int, MessageData&)
{
    TrailRenderer& trail = *static_cast<TrailRenderer*>(receiver);
    // The renderer's own handling still has to run, since this callback adds the moved flag to it.
    trail.TransformChanged();
    trail.m_Moved = true;
}

void TrailRenderer::Reset()
{
    Super::Reset();
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    for (int i = 0; i < TrailGradient::kKeyCount - 1; ++i)
        m_Colors.keys[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors.keys[TrailGradient::kKeyCount - 1] = ColorRGBA32(255, 255, 255, 0);
    m_Points.clear();
    m_Times.clear();
    // Makes the next update take a first sample even if the object never moves.
    m_Moved = true;
}

float TrailRenderer::GetLargerHalfWidth() const
{
    // The width runs between its two end values, so half the larger one covers the whole strip.
    return std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
}

void TrailRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    // A point goes once its stamp plus the lifetime is strictly in the past: stamped at 2 with a
    // lifetime of 5, it is still there at 7.
    const float now = static_cast<float>(GetTimeManager().GetCurTime());
    // The oldest point is the last.
    while (!m_Times.empty() && now > m_Time + m_Times.back())
    {
        m_Times.pop_back();
        m_Points.pop_back();
    }
    if (m_Moved)
    {
        const Vector3f position = GetGameObject()->GetTransform()->GetPosition();
        // Squares are compared to avoid a root: a minimum distance of 0.1 is tested as 0.01. An
        // empty history takes the position whatever the distance.
        if (m_Points.empty() || SquaredDistance(position, m_Points.front()) > m_MinVertexDistance * m_MinVertexDistance)
        {
            // Inserting at the front keeps the oldest point last, which the expiry loop relies on.
            m_Points.insert(m_Points.begin(), position);
            m_Times.insert(m_Times.begin(), now);
        }
        // The front exists here, because an empty history has just received a sample. The box only
        // grows at this point; Render is what shrinks it.
        Grow(m_Bounds, m_Points.front(), GetLargerHalfWidth());
        BoundsChanged();
    }
    // m_HadTrail keeps a new object with a single point from being destroyed before it has left
    // any trail.
    if (m_Points.size() > 1)
        m_HadTrail = true;
    else if (m_Autodestruct && m_HadTrail && IsGameWorldPlaying())
        DestroyObjectDelayed(GetGameObject(), kAutodestructDelay);
    // Queued even when the object stands still, since its points go on expiring.
    SetTransformChangePending(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform& transform = GetRenderingTransform();
    info.invScale = 1.0f;
    info.transformType = transform.CalculateWorldMatrixCached(info.worldMatrix);
    // The samples are world positions, so the world box is the source and the local box follows
    // from it by position and rotation alone, without scale.
    const AABB world(m_Bounds);
    info.worldAABB = world;
    InverseTransformAABBByPositionRotation(world, transform.GetPosition(), transform.GetRotation(), info.localAABB);
}

void TrailRenderer::Render(int, const ChannelAssigns& channels)
{
    const Camera* const camera = GetRenderManager().GetCurrentCamera();
    const size_t count = m_Points.size();
    if (count < 2 || camera == nullptr)
        return;
    // The ribbon starts exactly at the object, wherever the newest sample was taken.
    dynamic_array<Vector3f> points(kMemTempAlloc);
    points.assign(m_Points.begin(), m_Points.end());
    // Only the copy is changed; the stored sample stays where it was taken, so the distance test
    // in UpdateRenderer still measures from there.
    points[0] = GetGameObject()->GetTransform()->GetPosition();

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    MinMaxAABB drawn;
    if (!WriteStripChunk(vbo, m_Parameters, points.data(), static_cast<int>(count), m_Colors.keys,
                         camera->GetWorldToCameraMatrix(), drawn))
        return;

    // The reported bounds cover the points alone, so they are widened by half the larger width:
    // 0.5 for widths of 1 and 0.4.
    const float halfWidth = GetLargerHalfWidth();
    const Vector3f margin(halfWidth, halfWidth, halfWidth);
    drawn.m_Min -= margin;
    drawn.m_Max += margin;
    // Flagged only on a real change, so an unchanged trail causes no bounds work. This is also
    // where the box tightens after points have expired.
    if (drawn.m_Min != m_Bounds.m_Min || drawn.m_Max != m_Bounds.m_Max)
    {
        m_Bounds = drawn;
        BoundsChanged();
    }

    const Matrix4x4f cameraToWorld = camera->GetCameraToWorldMatrix();
    device.SetWorldMatrix(cameraToWorld.GetPtr());
    ApplyCustomProperties(device);
    vbo.DrawChunk(channels);
}

void RegisterTrailRendererClass()
{
    RegisterClassImplementation<TrailRenderer>(&TrailRenderer::InitializeClass, nullptr, nullptr);
}
