/*
 * Runs tables of managed C# cases over the terrain classes, with a graphics device alive around
 * each scene. The environment starts scripting once and installs a physics manager; the fixture
 * then brings up the device and the scene in that order and releases them in reverse. The test
 * body leaves the call into the managed runner to the shared case table support.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Bindings/EngineBindings.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Support/CaseTables.h"
#include "Support/MesaDeviceFixture.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterTerrainCalls()
{
    RegisterEngineBindings();
}

// Physics classes are supplied as well because the environment produces a PhysicsManager, which
// needs its class registered. The terrain collider has its own registration call beside the
// terrain group's.
void SupplyTerrainClasses()
{
    SupplyPhysicsClassImplementations();
    RegisterWindZoneClass();
    SupplyTerrainClassImplementations();
    RegisterTerrainColliderClass();
}

// The engine's calls over the terrain classes, the engine assembly and the cases, with a physics
// manager in its context slot for the cases that cast rays at a terrain.
class ManagedTerrainEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterTerrainCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedTerrainTests.dll", &SupplyTerrainClasses});
        PhysicsManager* manager =
            static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Stored in the slot before Reset and AwakeAfterLoad, so a lookup through the context
        // during those calls gets this manager.
        SetManagerPtrInContext(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
};

// Built during static initialization and handed to GoogleTest, which runs its SetUp once before
// the first table and deletes it at the end.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedTerrainEnvironment);

using Table = TestSupport::CaseTableName;

// Each table runs over an empty scene on the GLES2 device (the detail atlas and the splat maps
// are textures); whatever it made goes with it, before the device.
class ManagedTerrainTable : public MesaDeviceFixture, public testing::WithParamInterface<Table>
{
protected:
    void SetUp() override
    {
        // Overriding SetUp hides the base version, so it has to be called explicitly. It comes
        // first because objects in the scene may create textures, which need the device.
        MesaDeviceFixture::SetUp();
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
    }
    void TearDown() override
    {
        // The reverse of SetUp: destroying the scene can release textures, and that must happen
        // while the device still exists. Swapping these two lines would leave the objects
        // releasing them without one.
        m_Scene.reset();
        MesaDeviceFixture::TearDown();
    }

private:
    // Lives as long as the fixture: it is built before SetUp brings up the device and destroyed
    // after TearDown has shut it down.
    LogCapture m_Log;
    // Optional so that TearDown can end the scene by hand. As a plain member it would last until
    // the fixture's destructor, which runs after the device is gone.
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

TEST_P(ManagedTerrainTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

// CaseTableTestName turns a table into the last part of the test name. That name has to be unique
// within the suite, and "Prototypes" and "Resolution" each occur under two classes.
INSTANTIATE_TEST_SUITE_P(
    Terrain, ManagedTerrainTable,
    testing::Values(Table{"TerrainDataCases", "Creation"}, Table{"TerrainDataCases", "Resolution"},
                    Table{"TerrainDataCases", "Users"}, Table{"TerrainDataCases", "Heights"},
                    Table{"TerrainDataCases", "RegionsOutside"}, Table{"TerrainDataCases", "TreeInstances"},
                    Table{"TerrainDataCases", "TreeData"}, Table{"TerrainDetailCases", "Resolution"},
                    Table{"TerrainDetailCases", "Layers"}, Table{"TerrainDetailCases", "Prototypes"},
                    Table{"TerrainDetailCases", "WavingGrass"}, Table{"TerrainSplatCases", "Prototypes"},
                    Table{"TerrainSplatCases", "Alphamaps"}, Table{"TerrainSplatCases", "TreePrototypes"},
                    Table{"TerrainComponentCases", "Settings"}, Table{"TerrainComponentCases", "Active"},
                    Table{"TerrainComponentCases", "Collider"},
                    Table{"TerrainComponentCases", "RaycastTextureCoordinate"}),
    TestSupport::CaseTableTestName);
}
