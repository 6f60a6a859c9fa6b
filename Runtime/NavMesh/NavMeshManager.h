#pragma once

#include "Runtime/NavMesh/Core/NavContext.h"
#include "Runtime/Utilities/dynamic_array.h"

class Crowd;
class NavMeshAgent;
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

    // The per-frame update: the crowd with the frame's delta time, then every agent's state and
    // transform; no agent moves while the delta time is 0.
    virtual void Update();

    // Appending stores the new index; removal moves the last entry into the gap, rewrites its
    // index and sets the removed one to -1.
    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    const dynamic_array<NavMeshAgent*>& GetAgents() const { return m_Agents; }

    // A null mesh, one without tiles or with an empty tile 0 unloads; otherwise the crowd runs on
    // it and every agent re-places itself.
    void LoadNavMesh(const TiledNavMesh* mesh, const NavHeightQuery* heightQuery);
    void UnloadNavMesh();
    // Unloads when the crowd runs on that mesh.
    void OnTiledNavMeshDestroyed(const TiledNavMesh* mesh);

    Crowd* GetCrowd() const { return m_Crowd; }
    NavMeshQuery* GetCrowdQuery() const;
    const TiledNavMesh* GetTiledNavMesh() const;
    void SetAreaCostForAllAgents(int area, float cost);
    CrowdProfiler& GetProfiler() { return m_Profiler; }

    // The frame update with an explicit time step (Update reads it from the time manager).
    void UpdateCrowd(float deltaTime);

private:
    template<class Component>
    static void Unregister(dynamic_array<Component*>& list, int& index);

    dynamic_array<NavMeshAgent*> m_Agents;
    Crowd* m_Crowd = nullptr;
    CrowdProfiler m_Profiler;
};

// Null before the navigation classes are initialised and after their cleanup.
NavMeshManager* GetNavMeshManager();
void CreateNavMeshManager();
void DestroyNavMeshManager();
