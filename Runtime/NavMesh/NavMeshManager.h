#pragma once

#include "Runtime/NavMesh/Core/NavContext.h"

class Crowd;
class NavHeightQuery;
class NavMeshQuery;
class TiledNavMesh;

// The crowd's profiler: every operation does nothing and no timer has a total.
class CrowdProfiler : public NavContext
{
};

// The process-wide owner of the crowd: builds it when the level's navigation mesh arrives, tears
// it down when the mesh goes, and runs it once per frame.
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

    // The per-frame update: the crowd with the frame's delta time, nothing while it is 0.
    virtual void Update();

    // A null mesh, one without tiles or with an empty tile 0 unloads.
    void LoadNavMesh(const TiledNavMesh* mesh, const NavHeightQuery* heightQuery);
    void UnloadNavMesh();
    // Unloads when the crowd runs on that mesh.
    void OnTiledNavMeshDestroyed(const TiledNavMesh* mesh);

    Crowd* GetCrowd() const { return m_Crowd; }
    NavMeshQuery* GetCrowdQuery() const;
    const TiledNavMesh* GetTiledNavMesh() const;
    void SetAreaCostForAllAgents(int area, float cost);
    CrowdProfiler& GetProfiler() { return m_Profiler; }

    // The crowd update with an explicit time step (the frame update reads it from the time manager).
    void UpdateCrowd(float deltaTime);

private:
    Crowd* m_Crowd = nullptr;
    CrowdProfiler m_Profiler;
};

// Null before the navigation classes are initialised and after their cleanup.
NavMeshManager* GetNavMeshManager();
void CreateNavMeshManager();
void DestroyNavMeshManager();
