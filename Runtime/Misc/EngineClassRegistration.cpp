#include "Runtime/Misc/EngineClassRegistration.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/InputManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TagManager.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/SceneClasses.h"

namespace
{
// A global manager of a subsystem that is not built yet: its class, no stored fields.
template<int ID>
class PendingGlobalManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = ID;
    PendingGlobalManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

template<int... IDs>
void SupplyPendingGlobalManagers()
{
    (RegisterClassImplementation<PendingGlobalManager<IDs>>(), ...);
}
}

void SupplyEngineClassImplementations()
{
    SupplyPendingGlobalManagers<ClassID(ScriptMapper), ClassID(GraphicsSettings), ClassID(NetworkManager),
                                ClassID(MasterServerInterface)>();
    RegisterSceneClasses();
    RegisterTimeManagerClass();
    RegisterInputManagerClass();
    RegisterTagManagerClass();
    RegisterBuildSettingsClass();
    RegisterQualitySettingsClass();
    RegisterPlayerSettingsClass();
    RegisterPreloadDataClass();
    RegisterMonoManagerClass();
    RegisterResourceManagerClass();
    RegisterMeshClass();
}
