#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"

// The cloth pass of each frame: the skinned cloths take their renderers' skinned vertices, each
// cloth scene steps in a job of its own, and the simulated vertices go to the renderers' buffers.
namespace Tamso
{
namespace
{
struct SceneStep
{
    PhysicsKit::Scene* scene;
    Vector3f gravity;
    float fixedDelta;
    float smoothedDelta;
};

dynamic_array<SceneStep> s_SceneSteps(kMemPhysics);
dynamic_array<SkinnedMeshRenderer*> s_SkinningScratch(kMemDynamicArray);
JobGroupID s_ClothJobGroup = -1;

// Steps one cloth scene over the smoothed frame time, with gravity and the cloths' accelerations
// scaled by the fixed step over it, then writes each skinned cloth back. Touches this scene and
// its cloths only.
int SceneStepJob(void* data)
{
    const SceneStep& step = *static_cast<const SceneStep*>(data);
    PhysicsKit::Scene& scene = *step.scene;
    const float factor = step.fixedDelta / step.smoothedDelta;
    scene.SetGravity(step.gravity * factor);
    for (uint32_t i = 0; i < scene.GetClothCount(); ++i)
    {
        PhysicsKit::Cloth& cloth = *scene.GetCloths()[i];
        cloth.SetExternalAcceleration(cloth.GetExternalAcceleration() * factor);
    }
    scene.Simulate(step.smoothedDelta);
    scene.FlushStream();
    scene.FetchResults(PhysicsKit::kRigidBodyFinished, true);
    for (uint32_t i = 0; i < scene.GetClothCount(); ++i)
        static_cast<SkinnedCloth*>(scene.GetCloths()[i]->userData)->ReadBackSimulation();
    return 0;
}
}

void Cloth::BeginUpdateAll()
{
    const dynamic_array<PhysicsKit::Scene*>& scenes = GetClothScenes();
    if (scenes.empty())
        return;
    s_SkinningScratch.clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false, &s_SkinningScratch);
    PhysicsManager::ReleaseEmptyClothScenes();
    const float smoothed = PhysicsManager::GetClothSmoothedDeltaTime();
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
    // The job data stays in place until the jobs are done.
    s_SceneSteps.clear();
    s_SceneSteps.reserve(scenes.size());
    for (PhysicsKit::Scene* scene : scenes)
    {
        if (scene != nullptr && smoothed > 0.0f)
            s_SceneSteps.push_back({scene, gravity, GetTimeManager().GetFixedDeltaTime(), smoothed});
    }
    JobScheduler* scheduler = GetJobScheduler();
    s_ClothJobGroup = scheduler != nullptr ? scheduler->BeginGroup(static_cast<int>(scenes.size())) : -1;
    for (SceneStep& step : s_SceneSteps)
    {
        if (s_ClothJobGroup < 0 || !scheduler->SubmitJob(s_ClothJobGroup, &SceneStepJob, &step, nullptr))
            SceneStepJob(&step);
    }
}

void Cloth::EndUpdateAll()
{
    if (s_ClothJobGroup >= 0)
        GetJobScheduler()->WaitForGroup(s_ClothJobGroup);
    s_ClothJobGroup = -1;
    SkinnedMeshRenderer::UploadCpuSkinnedVertices(s_SkinningScratch);
    s_SkinningScratch.clear();
    s_SceneSteps.clear();
}
}
