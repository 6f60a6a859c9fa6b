// The navigation agent's orders and their feedback: destinations, stopping, path objects, the
// path state, the agent-centred queries, off-mesh links and its own layer costs.
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr uint32_t kInvalidPolygonFlags = 0xffff;

NavMesh* SceneNavMesh()
{
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    return settings != nullptr ? static_cast<NavMesh*>(settings->GetNavMesh()) : nullptr;
}
}

// Shared gate for the operations that log. It tests the crowd as well as the slot, because the
// callers dereference GetCrowd() next.
bool NavMeshAgent::RequirePlaced(const char* operation) const
{
    if (IsPlaced() && GetCrowd() != nullptr)
        return true;
    ErrorString(FormatString("\"%s\" can only be called on an active agent that has been placed on a NavMesh.", operation).c_str());
    return false;
}

// Checks nothing itself: the caller must already know that the agent is placed and the crowd
// exists, since an unplaced agent would pass slot -1.
CrowdAgent& NavMeshAgent::GetCrowdAgent() const
{
    return GetCrowd()->GetAgent(m_CrowdSlot);
}

bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    if (!RequirePlaced("SetDestination"))
        return false;
    // Stored before anything can fail, because UpdateState and RequestDestinationAgain ask again
    // with this point, not with the snapped m_Destination.
    m_RequestedDestination = target;
    m_StateFlags |= kDestinationRequested;

    Crowd& crowd = *GetCrowd();
    PolyRef ref = 0;
    float nearest[3];
    crowd.GetQuery()->FindNearestPoly(target.GetPtr(), crowd.GetQueryExtents(), &crowd.GetAgentFilter(m_CrowdSlot), &ref, nearest);
    if (ref == 0)
        return false;
    // A different polygon or a stale corridor needs a full move request; a target that moves
    // within the same polygon of an unchanged mesh only shifts the end. With kNoPolygon in
    // m_TargetPolygon, a found polygon takes the first branch.
    if (ref != m_TargetPolygon || IsPathStale())
    {
        if (!crowd.SetMoveTarget(m_CrowdSlot, ref, nearest))
            return false;
        // Recorded only once the crowd has accepted the request; otherwise the next call with this
        // polygon could go to ShiftMoveTarget although no such target was set.
        m_TargetPolygon = ref;
    }
    else if (!crowd.ShiftMoveTarget(m_CrowdSlot, m_TargetPolygon, nearest))
    {
        return false;
    }
    m_Destination = Vector3f(nearest);
    // A new destination also ends a stop, but only when the request succeeded; the returns above
    // leave a stopped agent stopped.
    if ((m_StateFlags & kStopped) != 0)
    {
        m_StateFlags &= ~kStopped;
        SetUpdatePosition(true);
    }
    return true;
}

// While a request is pending, or without a path, this is the last point SetDestination accepted.
// Otherwise the corridor's own target is returned, which matters after SetPath, as that does not
// write m_Destination.
Vector3f NavMeshAgent::GetDestination() const
{
    if (HasPath() && !IsPathPending())
        return Vector3f(GetCrowdAgent().corridor.GetTarget());
    return m_Destination;
}

float NavMeshAgent::GetRemainingDistance()
{
    if (!RequirePlaced("GetRemainingDistance"))
        return std::numeric_limits<float>::infinity();
    return GetCrowd()->GetRemainingDistance(m_CrowdSlot);
}

// A target polygon alone is not enough: a walking agent also needs a corner to steer to. On an
// off-mesh link, or waiting at one, no corners are required.
bool NavMeshAgent::HasPath() const
{
    if (!IsPlaced() || GetCrowd() == nullptr || m_TargetPolygon == kNoPolygon)
        return false;
    const CrowdAgent& agent = GetCrowdAgent();
    return agent.state == kCrowdAgentOnOffMeshLink || agent.state == kCrowdAgentWaitingAtOffMeshLink ||
           (agent.state == kCrowdAgentWalking && agent.cornerCount > 0);
}

bool NavMeshAgent::IsPathPending() const
{
    return IsPlaced() && GetCrowd() != nullptr && GetCrowdAgent().movePending != 0;
}

// A stamp of 0 or a missing mesh counts as stale. Otherwise the stamps must be equal: a corridor
// stamped 7 on a mesh at 8 is stale.
bool NavMeshAgent::IsPathStale() const
{
    if (!IsPlaced() || GetCrowd() == nullptr)
        return false;
    const PathCorridor& corridor = GetCrowdAgent().corridor;
    const TiledNavMesh* mesh = GetNavMeshManager()->GetTiledNavMesh();
    return corridor.GetVersionStamp() == 0 || mesh == nullptr || corridor.GetVersionStamp() != mesh->GetChangeStamp();
}

NavMeshPathStatus NavMeshAgent::GetPathStatus() const
{
    if (!IsPlaced() || GetCrowd() == nullptr)
        return kPathInvalid;
    const PathCorridor& corridor = GetCrowdAgent().corridor;
    if (!corridor.IsValid())
        return kPathInvalid;
    return corridor.IsPartial() ? kPathPartial : kPathComplete;
}

Vector3f NavMeshAgent::GetPathEndPosition() const
{
    if (!IsPlaced() || GetCrowd() == nullptr)
    {
        const Transform* transform = GetOwnTransform();
        return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    }
    return Vector3f(GetCrowdAgent().corridor.GetTarget());
}

void NavMeshAgent::UpdateState()
{
    if (!IsPlaced() || GetCrowd() == nullptr)
        return;
    Crowd& crowd = *GetCrowd();
    const float remaining = crowd.GetRemainingDistance(m_CrowdSlot);
    // The comparison is strict: with a stopping distance of 2, 1.5 left sets the bit and 2 left
    // clears it, and a distance of 0 does not stop an agent with 0 left. On an off-mesh link the
    // infinite remaining distance keeps the bit clear, so the agent is not halted halfway across.
    if (m_StoppingDistance > remaining && HasPath())
        m_StateFlags |= kWithinStoppingDistance;
    else
        m_StateFlags &= ~kWithinStoppingDistance;
    // Resume, SetDestination and ResetPath clear kStopped but leave kRotationHeld, which is
    // released here on the next update.
    if ((m_StateFlags & kStopped) == 0)
        m_StateFlags &= ~kRotationHeld;
    // Sent to the crowd on each update, so the state bits decide. Stop(false) relies on this, as
    // it only sets kStopped.
    if ((m_StateFlags & (kWithinStoppingDistance | kStopped)) != 0)
        crowd.StopAgent(m_CrowdSlot);
    else
        crowd.ResumeAgent(m_CrowdSlot);

    if (!m_AutoRepath || (m_StateFlags & kDestinationRequested) == 0)
        return;
    const CrowdAgent& agent = crowd.GetAgent(m_CrowdSlot);
    const PathCorridor& corridor = agent.corridor;
    // An invalid corridor is replaced at once. A partial one waits until the mesh has changed and
    // the agent is within its radius of the end: with radius 0.5, a stale partial path is kept at
    // 3 left and replaced at 0.4. Without the stale test, an agent waiting at the end of a partial
    // path would search again on each update.
    const bool replan = !corridor.IsValid() || (agent.state != kCrowdAgentOnOffMeshLink && corridor.IsPartial() &&
                                                IsPathStale() && remaining <= agent.params.radius);
    if (!replan)
        return;
    // Forces the full request in SetDestination; with the old polygon still recorded, the same
    // target could take the shift branch and keep the bad corridor.
    m_TargetPolygon = kNoPolygon;
    SetDestination(m_RequestedDestination);
}

void NavMeshAgent::RequestDestinationAgain()
{
    if (!m_AutoRepath || (m_StateFlags & kDestinationRequested) == 0)
        return;
    // A successful SetDestination lifts a stop and turns position updates on. A mesh change must
    // not set a stopped agent walking, so both are saved here and put back afterwards.
    const bool stopped = (m_StateFlags & kStopped) != 0;
    const bool updatePosition = GetUpdatePosition();
    SetDestination(m_RequestedDestination);
    m_StateFlags = static_cast<uint8_t>(stopped ? m_StateFlags | kStopped : m_StateFlags & ~kStopped);
    SetUpdatePosition(updatePosition);
}

void NavMeshAgent::Stop(bool stopUpdates)
{
    if (!RequirePlaced("Stop"))
        return;
    m_StateFlags |= kStopped;
    if (!stopUpdates)
        return;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    GetCrowd()->SetAgentVelocity(m_CrowdSlot, zero);
    SetUpdatePosition(false);
    m_StateFlags |= kRotationHeld;
}

// Turns position updates on whatever they were before Stop, so a caller that moves the transform
// itself has to switch them off again. Target and corridor are not touched.
void NavMeshAgent::Resume()
{
    if (!RequirePlaced("Resume"))
        return;
    m_StateFlags &= ~kStopped;
    SetUpdatePosition(true);
}

// Dropping kDestinationRequested keeps UpdateState from searching for the abandoned target, and
// kNoPolygon makes HasPath answer false. The update bits are left alone.
void NavMeshAgent::ResetPath()
{
    if (!RequirePlaced("ResetPath"))
        return;
    GetCrowd()->ClearMoveTarget(m_CrowdSlot);
    m_StateFlags &= ~(kWithinStoppingDistance | kStopped | kDestinationRequested);
    m_TargetPolygon = kNoPolygon;
}

bool NavMeshAgent::SetPath(const NavMeshPathData& path)
{
    if (!RequirePlaced("SetPath"))
        return false;
    // Runs before the path is judged, so a rejected path still costs the agent its former one. It
    // also drops the destination request, so automatic repathing does not replace the path set
    // here.
    ResetPath();
    if (path.status == kPathInvalid || path.polygonCount <= 0)
        return false;
    Crowd& crowd = *GetCrowd();
    const int count = std::min(path.polygonCount, NavMeshPathData::kMaxPolygons);
    crowd.SetAgentPath(m_CrowdSlot, path.sourcePosition.GetPtr(), path.targetPosition.GetPtr(), path.polygons, count,
                       path.status == kPathPartial);
    const PolyRef last = path.polygons[count - 1];
    // The corridor's last polygon shows whether the path was taken to its end: for 5 polygons it
    // must be polygons[4]. On a mismatch m_TargetPolygon stays kNoPolygon and HasPath answers
    // false.
    if (crowd.GetAgent(m_CrowdSlot).corridor.GetLastPoly() != last)
        return false;
    m_TargetPolygon = last;
    return true;
}

NavMeshPathStatus NavMeshAgent::CopyPath(NavMeshPathData& path) const
{
    if (!IsPlaced() || GetCrowd() == nullptr)
    {
        path.polygonCount = 0;
        path.status = kPathInvalid;
        return kPathInvalid;
    }
    const PathCorridor& corridor = GetCrowdAgent().corridor;
    const int count = std::min(corridor.GetPathCount(), NavMeshPathData::kMaxPolygons);
    std::memcpy(path.polygons, corridor.GetPath(), sizeof(PolyRef) * static_cast<size_t>(count));
    path.polygonCount = count;
    path.sourcePosition = Vector3f(corridor.GetPosition());
    path.targetPosition = Vector3f(corridor.GetTarget());
    path.status = GetPathStatus();
    return path.status;
}

int NavMeshAgent::CalculatePolygonPath(const Vector3f& target, NavMeshPathData& path)
{
    if (!RequirePlaced("CalculatePolygonPath"))
        return 0;
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
        return 0;
    // Starts at the corridor's position, not the transform's, which can differ while position
    // updates are off. When project layers exist, their costs replace those set by SetLayerCost.
    return mesh->CalculatePolygonPath(path, Vector3f(GetCrowdAgent().corridor.GetPosition()), target,
                                      GetCrowd()->GetAgentFilter(m_CrowdSlot));
}

bool NavMeshAgent::DistanceToEdge(NavMeshHit& hit)
{
    if (!RequirePlaced("DistanceToEdge"))
        return false;
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
        return false;
    return mesh->DistanceToEdge(hit, Vector3f(GetCrowdAgent().corridor.GetPosition()), GetCrowd()->GetAgentFilter(m_CrowdSlot));
}

bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit& hit)
{
    if (!RequirePlaced("Raycast"))
        return false;
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
        return false;
    return mesh->Raycast(hit, Vector3f(GetCrowdAgent().corridor.GetPosition()), target, GetCrowd()->GetAgentFilter(m_CrowdSlot));
}

uint32_t NavMeshAgent::CurrentPolygonFlags() const
{
    Crowd& crowd = *GetCrowd();
    const CrowdAgent& agent = GetCrowdAgent();
    const PolyRef ref = agent.state == kCrowdAgentOnOffMeshLink ? crowd.GetAgentAnimation(m_CrowdSlot).linkRef
                                                                 : agent.corridor.GetFirstPoly();
    const NavMeshQuery* query = crowd.GetQuery();
    return ref != 0 && query != nullptr ? query->GetPolyFlags(ref) : kInvalidPolygonFlags;
}

bool NavMeshAgent::SamplePathPosition(uint32_t areaMask, float maxDistance, NavMeshHit& hit)
{
    if (!RequirePlaced("SamplePathPosition"))
        return false;
    Crowd& crowd = *GetCrowd();
    const CrowdAgent& agent = GetCrowdAgent();
    QueryFilter filter = crowd.GetAgentFilter(m_CrowdSlot);
    // Works on a copy, so the agent's own filter is unchanged. The mask can only narrow: 0b0110
    // with areaMask 0b0011 leaves 0b0010.
    filter.includeMask &= areaMask;
    const Vector3f start = Vector3f(agent.corridor.GetPosition());
    if (agent.cornerCount == 0 || maxDistance <= 0.0f)
    {
        hit = NavMeshHit{Vector3f(agent.position), Vector3f(0.0f, 0.0f, 0.0f), 0.0f, static_cast<int32_t>(CurrentPolygonFlags()), 0};
        return false;
    }
    if (!crowd.GetQuery()->PassFilter(agent.corridor.GetFirstPoly(), &filter))
    {
        hit = NavMeshHit{start, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, static_cast<int32_t>(CurrentPolygonFlags()), 1};
        return true;
    }
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
        return false;
    float travelled = 0.0f;
    Vector3f from = start;
    for (int i = 0; i < agent.cornerCount; ++i)
    {
        const Vector3f corner = Vector3f(&agent.cornerPoints[i * 3]);
        // Each ray measures from its own start, so the distance already walked is added. With 6
        // walked and a hit 3 further on, maxDistance 10 reports the hit at 9, while maxDistance 8
        // ignores it and the limit below ends the walk.
        if (mesh->Raycast(hit, from, corner, filter) && travelled + hit.distance <= maxDistance)
        {
            hit.distance += travelled;
            return true;
        }
        const float length = Magnitude(corner - from);
        if (travelled + length > maxDistance)
        {
            // The limit lies inside this leg: 10 allowed, 6 walked and a leg of 8 give f = 0.5,
            // its middle. The length cannot be 0 here, because travelled has not passed
            // maxDistance.
            const float f = (maxDistance - travelled) / length;
            hit = NavMeshHit{from + (corner - from) * f, Vector3f(0.0f, 0.0f, 0.0f), maxDistance,
                             static_cast<int32_t>(crowd.GetQuery()->GetPolyFlags(agent.cornerPolys[i])), 0};
            return false;
        }
        travelled += length;
        from = corner;
    }
    return false;
}

void NavMeshAgent::Move(const Vector3f& offset)
{
    if (!RequirePlaced("Move"))
        return;
    Crowd& crowd = *GetCrowd();
    const Vector3f target = Vector3f(crowd.GetAgent(m_CrowdSlot).position) + offset;
    crowd.MoveAgent(m_CrowdSlot, target.GetPtr());
    Transform* transform = GetOwnTransform();
    // The position is read back from the crowd, as the agent need not have reached the target. The
    // foot is placed there, not the origin: with base offset 1, an upright unscaled transform ends
    // 1 above it.
    if (GetUpdatePosition() && transform != nullptr)
        transform->MoveLocalPointToWorld(Vector3f(0.0f, -m_BaseOffset, 0.0f), Vector3f(crowd.GetAgent(m_CrowdSlot).position));
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    return IsPlaced() && GetCrowd() != nullptr && GetCrowdAgent().state == kCrowdAgentOnOffMeshLink;
}

bool NavMeshAgent::GetCurrentOffMeshLinkData(OffMeshLinkData& data) const
{
    data = OffMeshLinkData{};
    const TiledNavMesh* mesh = GetNavMeshManager() != nullptr ? GetNavMeshManager()->GetTiledNavMesh() : nullptr;
    if (!IsOnOffMeshLink() || mesh == nullptr)
        return false;
    const CrowdLinkTraversal& animation = GetCrowd()->GetAgentAnimation(m_CrowdSlot);
    uint32_t owner = 0;
    uint16_t linkType = 0;
    int activated = 0;
    if (!mesh->GetOffMeshLinkInfo(animation.linkRef, owner, linkType, activated))
        return false;
    data.valid = 1;
    data.activated = activated;
    data.instanceID = static_cast<int32_t>(owner);
    data.linkType = linkType;
    data.startPosition = Vector3f(animation.startPoint);
    data.endPosition = Vector3f(animation.endPoint);
    return true;
}

bool NavMeshAgent::GetNextOffMeshLinkData(OffMeshLinkData& data) const
{
    data = OffMeshLinkData{};
    const TiledNavMesh* mesh = GetNavMeshManager() != nullptr ? GetNavMeshManager()->GetTiledNavMesh() : nullptr;
    if (!IsPlaced() || GetCrowd() == nullptr || mesh == nullptr)
        return false;
    const PathCorridor& corridor = GetCrowdAgent().corridor;
    if (!corridor.IsValid())
        return false;
    // Starts at 1, because the end-point query below needs the polygon before the connection.
    // Polygons without link information are passed over.
    for (int i = 1; i < corridor.GetPathCount(); ++i)
    {
        uint32_t owner = 0;
        uint16_t linkType = 0;
        int activated = 0;
        if (!mesh->GetOffMeshLinkInfo(corridor.GetPath()[i], owner, linkType, activated))
            continue;
        float start[3];
        float end[3];
        if (NavStatusFailed(mesh->GetOffMeshConnectionPolyEndPoints(corridor.GetPath()[i - 1], corridor.GetPath()[i], start, end)))
            return false;
        data.valid = 1;
        data.activated = activated;
        data.instanceID = static_cast<int32_t>(owner);
        data.linkType = linkType;
        data.startPosition = Vector3f(start);
        data.endPosition = Vector3f(end);
        return true;
    }
    return false;
}

void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated)
{
    if (!IsOnOffMeshLink())
        return;
    const PolyRef link = GetCrowd()->GetAgentAnimation(m_CrowdSlot).linkRef;
    int32_t owner = 0;
    // Switching off looks the owner up in the mesh and remembers it; switching on uses the
    // remembered one and forgets it. An activation without a deactivation before it therefore
    // works with owner 0.
    if (!activated)
    {
        uint32_t userId = 0;
        if (const TiledNavMesh* mesh = GetNavMeshManager()->GetTiledNavMesh())
            mesh->GetOffMeshLinkUserId(link, userId);
        owner = static_cast<int32_t>(userId);
        m_RememberedOffMeshLink = owner;
    }
    else
    {
        owner = m_RememberedOffMeshLink;
        m_RememberedOffMeshLink = 0;
    }
    // The component that owns the connection switches it; a connection nobody owns is switched
    // in the mesh.
    Object* component = PPtr<Object>(owner);
    // The id is resolved to a plain Object, so its class is checked before the downcast.
    if (component != nullptr && Object::IsDerivedFromClassID(component->GetClassID(), ClassID(OffMeshLink)))
    {
        static_cast<OffMeshLink*>(component)->SetActivated(activated);
        return;
    }
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
        settings->SetOffMeshLinkActivated(link, activated);
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (!RequirePlaced("CompleteOffMeshLink"))
        return;
    GetCrowd()->CompleteOffMeshLink(m_CrowdSlot);
}

void NavMeshAgent::SetLayerCost(int layer, float cost)
{
    if (!RequirePlaced("SetLayerCost") || !NavMeshLayers::CheckLayerIndex(layer))
        return;
    GetCrowd()->SetAgentAreaCost(m_CrowdSlot, layer, cost);
}

float NavMeshAgent::GetLayerCost(int layer) const
{
    if (!RequirePlaced("GetLayerCost") || !NavMeshLayers::CheckLayerIndex(layer))
        return 0.0f;
    return GetCrowd()->GetAgentFilter(m_CrowdSlot).areaCost[layer];
}
