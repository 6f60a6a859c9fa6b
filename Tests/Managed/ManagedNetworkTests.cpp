/*
 * Runs managed network case tables against a native network manager and master-server interface
 * that sit in their context slots. The environment starts scripting with the network classes
 * registered, then creates both managers and finally installs the network scripting. The managers
 * and the probe state outlive a single table, so the fixture puts them back to a starting point
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Bindings/EngineBindings.h"
#include "Bindings/Network/NetworkScripting.h"
#include "Bindings/NetworkProbeBindings.h"
#include "LogCapture.h"
#include "NetworkProbeBodies.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Support/CaseTables.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterNetworkCalls()
{
    RegisterEngineBindings();
    RegisterNetworkProbeBindings();
}

// Handed to StartScripting as a function pointer. ProduceManager later asks for two of these
// classes by ID, so they have to be registered by then.
void SupplyNetworkClasses()
{
    RegisterNetworkManagerClass();
    RegisterMasterServerInterfaceClass();
    RegisterNetworkViewClass();
}

// Produces, resets and awakes the object before it is placed in the slot, so the context receives
// a finished manager. The cast holds because the object was produced from Manager's own class ID;
// nothing ties the slot to the type, so the caller must pair them correctly.
template<class Manager>
Manager& ProduceManager(int slot)
{
    Object* const manager = Object::Produce(Manager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    manager->Reset();
    manager->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    SetManagerPtrInContext(slot, manager);
    return *static_cast<Manager*>(manager);
}

// The engine's calls and the probe, the engine assembly and the cases, with the network manager
// and the master-server interface in their slots.
class ManagedNetworkEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterNetworkCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedNetworkTests.dll", &SupplyNetworkClasses});
        // The fixture uses both managers without a null check, so they must be in place before the
        // first table.
        ProduceManager<NetworkManager>(kNetworkManagerSlot);
        ProduceManager<MasterServerInterface>(kMasterServerInterfaceSlot);
        InstallNetworkScripting();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedNetworkEnvironment);

using Table = TestSupport::CaseTableName;

// Each table starts from a disconnected manager and an interface with its settings at their
// defaults, over an empty scene, with its own log.
class ManagedNetworkTable : public testing::TestWithParam<Table>
{
protected:
    void SetUp() override
    {
        // Both clock readings stay at zero for the whole table.
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
        GetNetworkManagerPtr()->Disconnect(0);
        GetMasterServerInterfacePtr()->NetworkShutdown();
        // The state is replaced first and the log attached second; the other way round, the
        // assignment would wipe the log pointer.
        RunningNetworkProbe() = NetworkProbeState();
        RunningNetworkProbe().log = &m_Log;
    }
    // The host is unregistered and the manager disconnected while the scene still exists.
    // Replacing the probe state also drops its pointer to m_Log, which dies with the fixture.
    void TearDown() override
    {
        GetMasterServerInterfacePtr()->UnregisterHost();
        GetNetworkManagerPtr()->Disconnect(0);
        RunningNetworkProbe() = NetworkProbeState();
        m_Scene.reset();
    }

private:
    LogCapture m_Log;
    // Optional so that SetUp and TearDown decide when the scene begins and ends.
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
};

TEST_P(ManagedNetworkTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Network, ManagedNetworkTable,
    testing::Values(Table{"MasterServerCases", "Settings"}, Table{"MasterServerCases", "EmptyBeforeAnyQuery"},
                    Table{"MasterServerCases", "Records"}, Table{"MasterServerCases", "Snapshots"},
                    Table{"MasterServerCases", "ScriptMadeRecord"}, Table{"MasterServerCases", "Registration"},
                    Table{"NetworkViewCases", "Arguments"}, Table{"NetworkViewCases", "Values"},
                    Table{"NetworkViewCases", "Dispatch"}, Table{"NetworkViewCases", "Buffer"},
                    Table{"NetworkViewCases", "ScriptState"}, Table{"NetworkViewCases", "ViewMembers"},
                    Table{"NetworkTypeCases", "Players"}, Table{"NetworkTypeCases", "ViewIDs"},
                    Table{"NetworkTypeCases", "Pings"}, Table{"NetworkTypeCases", "LocalPlayer"},
                    Table{"NetworkTypeCases", "Connects"}, Table{"NetworkTypeCases", "ServerCounts"},
                    Table{"NetworkTypeCases", "ServiceAddresses"}),
    TestSupport::CaseTableTestName);
}
