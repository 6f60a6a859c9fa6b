/*
 * Prepares the process for the particle drawing tests: it adds the particle and settings classes
 * to those of the mesh drawing environment and installs the time and quality managers.
 */
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Renderers/MeshDrawingEnvironment.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
void SupplyParticleClasses()
{
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
    RegisterTimeManagerClass();
    RegisterQualitySettingsClass();
}

// The drawing classes with the particle classes, frames of 0.025 s and the default quality.
class ParticleDrawingEnvironment : public MeshDrawingEnvironment
{
public:
    // The base gets the function to call rather than a finished registration, so the classes join
    // its own start-up.
    ParticleDrawingEnvironment() : MeshDrawingEnvironment(&SupplyParticleClasses) {}
    void SetUp() override
    {
        // Comes first, because Produce below needs the manager classes to be registered.
        MeshDrawingEnvironment::SetUp();
        TimeManager* const time =
            static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        // 40 frames a second make each frame 1 / 40 = 0.025 s whatever the real time, so results
        // do not depend on the machine's speed.
        time->SetCaptureFramerate(40);
        QualitySettings* const quality =
            static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kQualitySettingsSlot, quality);
        quality->Reset();
    }
};

// The static initialiser registers the environment before main starts the tests. GoogleTest takes
// ownership and deletes it, so it must not be deleted here.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticleDrawingEnvironment);
}
