/*
 * Shared ground for the agent tests: a log hook that records messages with their context object,
 * and a fixture that builds a floor, installs it and makes agents on it. LoadFloor wakes the
 * level's settings, which installs the mesh in the manager, and MakeAgent then adds an agent that
 * finds its place on that mesh. The crowd accessors read the simulation's side of an agent, so
 * they need a loaded mesh and a placed agent.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "NavigationTestFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// The context object of every message logged while it lives.
class LogContexts final : public ILogPreprocessHook
{
public:
    LogContexts() { Seams::Set<ILogPreprocessHook>(this); }
    ~LogContexts() { Seams::Set<ILogPreprocessHook>(nullptr); }
    LogContexts(const LogContexts&) = delete;
    LogContexts& operator=(const LogContexts&) = delete;
    // The list is static and outlives the hook, so entries of an earlier test stay in it until a
    // test clears it.
    static std::vector<std::pair<std::string, int>>& Entries()
    {
        static std::vector<std::pair<std::string, int>> s_Entries;
        return s_Entries;
    }

    void PreprocessLogEntry(const std::string& message, std::string&, std::string&, int, std::string&, int&, int,
                            int instanceID) override
    {
        Entries().emplace_back(message, instanceID);
    }
};

class NavMeshAgentTest : public NavigationObjectTest
{
protected:
    ~NavMeshAgentTest() override
    {
        // This runs before the base class destructor, so the mesh and both manager slots are let
        // go while the base part of the fixture still exists.
        GetNavMeshManager()->UnloadNavMesh();
        SetManagerPtrInContext(kNavMeshLayersSlot, nullptr);
        SetManagerPtrInContext(kNavMeshSettingsSlot, nullptr);
    }

    // tilesAcross × 1 tiles of open floor (x 0..4·tiles, z 0..4) at height h, loaded as the level's
    // mesh by the level's settings; with maxPolys above 16, room for run-time connections.
    NavMesh& LoadFloor(int tilesAcross = 2, float h = 0.0f, int maxPolys = 0)
    {
        NavMesh* const mesh = Make<NavMesh>();
        const std::vector<uint8_t> bytes = OpenFloorSet(tilesAcross, h, false, maxPolys);
        mesh->SetMeshData(bytes.data(), bytes.size());
        NavMeshSettings* const settings = Make<NavMeshSettings>();
        settings->SetNavMesh(mesh);
        SetManagerPtrInContext(kNavMeshSettingsSlot, settings);
        // Waking the settings installs the mesh: agents registered before this call are placed by
        // it, if they are near enough.
        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return *mesh;
    }

    NavMeshAgent& MakeAgent(const char* name, const Vector3f& position)
    {
        return AddComponent<NavMeshAgent>(MakeGameObject(name, position));
    }

    static Crowd& TheCrowd() { return *GetNavMeshManager()->GetCrowd(); }
    static const CrowdAgent& CrowdAgentOf(const NavMeshAgent& agent) { return TheCrowd().GetAgent(agent.GetCrowdSlot()); }
    static Transform& TransformOf(const NavMeshAgent& agent) { return *agent.GetGameObject()->GetTransform(); }
};
