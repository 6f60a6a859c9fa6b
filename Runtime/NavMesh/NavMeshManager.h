#pragma once

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/NavMesh/Core/NavContext.h"
#include "Runtime/Utilities/dynamic_array.h"

class Crowd;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;
class NavHeightQuery;
class NavMeshQuery;
class TiledNavMesh;

// The crowd's profiler: every operation does nothing and no timer has a total.
class CrowdProfiler : public NavContext
{
};

// The process-wide owner of the crowd: builds it when the level's navigation mesh arrives, tears
// it down when the mesh goes, and runs it once per frame. It knows every enabled navigation
// component; each keeps its own index in its list (-1 when not registered).
class NavMeshManager
{
public:
    static constexpr int kInitialAgents = 4;
    static constexpr int kIterationBudget = 100;
    static constexpr float kMaxAgentRadiusScale = 10.0f;

    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The per-frame update: carving, then the off-mesh links, then the crowd with the frame's
    // delta time and every agent's state and transform; no agent moves while the delta time is 0.
    virtual void Update();

    // Appending stores the new index; removal moves the last entry into the gap, rewrites its
    // index and sets the removed one to -1.
    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    const dynamic_array<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    void RegisterObstacle(NavMeshObstacle& obstacle, int& index);
    void UnregisterObstacle(int& index);
    const dynamic_array<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }
    void RegisterOffMeshLink(OffMeshLink& link, int& index);
    void UnregisterOffMeshLink(int& index);
    const dynamic_array<OffMeshLink*>& GetOffMeshLinks() const { return m_OffMeshLinks; }

    // Creates the carving registry first. A null mesh, one without tiles or with an empty tile 0
    // unloads; otherwise the crowd runs on it, every agent re-places itself, every obstacle takes
    // a crowd record and carves again, and every link places its connection again.
    void LoadNavMesh(const TiledNavMesh* mesh, const NavHeightQuery* heightQuery);
    void UnloadNavMesh();
    // Unloads when the crowd runs on that mesh.
    void OnTiledNavMeshDestroyed(const TiledNavMesh* mesh);

    Crowd* GetCrowd() const { return m_Crowd.get(); }
    // Null before the first mesh load.
    NavMeshCarving* GetCarving() const { return m_Carving.get(); }
    NavMeshQuery* GetCrowdQuery() const;
    const TiledNavMesh* GetTiledNavMesh() const;
    void SetAreaCostForAllAgents(int area, float cost);
    CrowdProfiler& GetProfiler() { return m_Profiler; }

    // After carving changed tiles: the mesh's run-time connections go, every link places its own
    // again and every agent re-places itself.
    void UpdateCarving();
    // While the game world plays each link's own update, otherwise every link rebuilt.
    void UpdateOffMeshLinks();
    // The frame update with an explicit time step (Update reads it from the time manager).
    void UpdateCrowd(float deltaTime);

private:
    template<class Component>
    static void Unregister(dynamic_array<Component*>& list, int& index);

    dynamic_array<NavMeshAgent*> m_Agents;
    dynamic_array<NavMeshObstacle*> m_Obstacles;
    dynamic_array<OffMeshLink*> m_OffMeshLinks;
    OwnedPtr<NavMeshCarving, kMemNavigation> m_Carving;
    OwnedPtr<Crowd, kMemNavigation> m_Crowd;
    CrowdProfiler m_Profiler;
};

// Null before the navigation classes are initialised and after their cleanup.
NavMeshManager* GetNavMeshManager();
void CreateNavMeshManager();
void DestroyNavMeshManager();
