// The navigation manager: the crowd's life with the level's mesh, and its frame update.
#include "Runtime/NavMesh/NavMeshManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
// The single instance, created and destroyed only through the two functions at the end of the
// file.
OwnedPtr<NavMeshManager, kMemNavigation> s_Manager;

// Sets 1 to 4 take set 0's weights with their own sampling patterns.
void SetAvoidancePatterns(Crowd& crowd)
{
    const uint8_t patterns[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i)
    {
        // Each pass starts from a fresh copy of set 0, which itself stays unchanged. The first
        // pass writes set 1 with 5 divisions, 2 rings and depth 1.
        ObstacleAvoidanceParams params = crowd.GetObstacleAvoidanceParams(0);
        params.ringDivisions = patterns[i][0];
        params.ringCount = patterns[i][1];
        params.refineDepth = patterns[i][2];
        crowd.SetObstacleAvoidanceParams(i + 1, params);
    }
}
}

NavMeshManager::NavMeshManager() : m_Agents(kMemDynamicArray), m_Obstacles(kMemDynamicArray), m_OffMeshLinks(kMemDynamicArray)
{
}

NavMeshManager::~NavMeshManager()
{
    // Components drop their crowd handles while the crowd still exists, before the members are
    // destroyed.
    UnloadNavMesh();
}

// Runs in a fixed order: registry, crowd, mesh, parameters, then notifications. A failure at any
// step ends in UnloadNavMesh, so no component is left with a handle into a half-prepared crowd.
void NavMeshManager::LoadNavMesh(const TiledNavMesh* mesh, const NavHeightQuery* heightQuery)
{
    // The registry is made once and outlives UnloadNavMesh, so carving records survive a change of
    // mesh. It must exist before the obstacles are notified, because they enter it from
    // OnNavMeshChanged.
    if (m_Carving == nullptr)
        m_Carving = TAMSO_NEW_OWNED(NavMeshCarving, kMemNavigation)();
    const NavMeshTile* first = mesh != nullptr && mesh->GetMaxTiles() > 0 ? mesh->GetTile(0) : nullptr;
    if (first == nullptr || first->header == nullptr || first->dataSize == 0)
    {
        UnloadNavMesh();
        return;
    }
    // A crowd from an earlier load is kept and only attached to the new mesh.
    if (m_Crowd == nullptr)
    {
        m_Crowd = TAMSO_NEW_OWNED(Crowd, kMemNavigation)();
        if (!m_Crowd->Init(kInitialAgents, kIterationBudget))
        {
            UnloadNavMesh();
            return;
        }
    }
    // The largest agent radius follows from tile 0: a walkable radius of 0.5 allows agents up to
    // 5.
    if (!m_Crowd->AttachNavMesh(mesh, kMaxAgentRadiusScale * first->header->walkableRadius))
    {
        UnloadNavMesh();
        return;
    }
    m_Crowd->SetHeightQuery(heightQuery);
    SetAvoidancePatterns(*m_Crowd);
    // Notified only now because the components look up the crowd through this manager; an
    // obstacle's AddToCrowd gives up while there is no crowd query.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->OnNavMeshChanged();
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->OnNavMeshChanged();
}

void NavMeshManager::UnloadNavMesh()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveFromCrowd();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->RemoveFromCrowd();
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->OnNavMeshUnloaded();
    // Last, so that every component above could still hand its record back to a living crowd.
    m_Crowd.reset();
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& index)
{
    index = static_cast<int>(m_Agents.size());
    m_Agents.push_back(&agent);
}

void NavMeshManager::UnregisterAgent(int& index)
{
    Unregister(m_Agents, index);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& index)
{
    index = static_cast<int>(m_Obstacles.size());
    m_Obstacles.push_back(&obstacle);
}

void NavMeshManager::UnregisterObstacle(int& index)
{
    Unregister(m_Obstacles, index);
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link, int& index)
{
    index = static_cast<int>(m_OffMeshLinks.size());
    m_OffMeshLinks.push_back(&link);
}

void NavMeshManager::UnregisterOffMeshLink(int& index)
{
    Unregister(m_OffMeshLinks, index);
}

// Constant-time removal that does not keep the list's order. Removing index 1 of four entries
// moves entry 3 to slot 1 and sets its ManagerSlot to 1. An index of -1 or past the end is
// ignored, so a repeated call does no harm.
template<class Component>
void NavMeshManager::Unregister(dynamic_array<Component*>& list, int& index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    const int removed = index;
    Component* const last = list.back();
    list[removed] = last;
    list.pop_back();
    // False when the removed entry was itself the last one; then no other component has moved.
    if (static_cast<size_t>(removed) < list.size())
        last->ManagerSlot() = removed;
    index = -1;
}

void NavMeshManager::OnTiledNavMeshDestroyed(const TiledNavMesh* mesh)
{
    // The null test matters because without a crowd GetTiledNavMesh is null too and would equal a
    // null argument.
    if (GetTiledNavMesh() == mesh && mesh != nullptr)
        UnloadNavMesh();
}

NavMeshQuery* NavMeshManager::GetCrowdQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetQuery() : nullptr;
}

// Read from the crowd's query rather than stored, so it turns null as soon as the crowd is gone.
const TiledNavMesh* NavMeshManager::GetTiledNavMesh() const
{
    const NavMeshQuery* query = GetCrowdQuery();
    return query != nullptr ? query->GetNavMesh() : nullptr;
}

void NavMeshManager::SetAreaCostForAllAgents(int area, float cost)
{
    if (m_Crowd != nullptr)
        m_Crowd->SetAreaCostForAllAgents(area, cost);
}

void NavMeshManager::Update()
{
    if (GetCrowdQuery() == nullptr)
        return;
    // Carving goes first because it may discard the links' connections and change the ground;
    // links and crowd then work on this frame's mesh.
    UpdateCarving();
    UpdateOffMeshLinks();
    const TimeManager* time = GetTimeManagerPtr();
    UpdateCrowd(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void NavMeshManager::UpdateCarving()
{
    if (m_Carving == nullptr || !m_Carving->Update())
        return;
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    // Old connections are cleared before the links place theirs again in the loop below.
    if (TiledNavMesh* mesh = settings != nullptr ? settings->GetTiledNavMesh() : nullptr)
        mesh->ResetOffMeshLinks();
    // Obstacles are left out on purpose: their OnNavMeshChanged sets kMustCarveAgain, which would
    // make every carving obstacle cut again on each following frame.
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
        m_OffMeshLinks[i]->OnNavMeshChanged();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
}

void NavMeshManager::UpdateOffMeshLinks()
{
    const bool playing = IsGameWorldPlaying();
    // By index: a link may leave the list while the list is walked.
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i)
    {
        if (playing)
            m_OffMeshLinks[i]->Update();
        else
            m_OffMeshLinks[i]->UpdatePositions();
    }
}

void NavMeshManager::UpdateCrowd(float deltaTime)
{
    // Checked here as well as in Update, since callers may come in directly with their own time
    // step.
    if (GetCrowdQuery() == nullptr || deltaTime == 0.0f)
        return;
    m_Crowd->Update(deltaTime, &m_Profiler);
    // By index: an agent may leave the list while the list is walked.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateState();
    // A separate pass, so every agent's state is current before the first transform is written.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateTransform(deltaTime);
}

NavMeshManager* GetNavMeshManager()
{
    return s_Manager.get();
}

void CreateNavMeshManager()
{
    // A second call keeps the existing manager and its registrations.
    if (s_Manager == nullptr)
        s_Manager = TAMSO_NEW_OWNED(NavMeshManager, kMemNavigation)();
}

void DestroyNavMeshManager()
{
    DestroyOwned(s_Manager);
}
