/*
 * Measures culling a grid of boxes through a real camera, beside the bare plane test that sets the
 * lower bound for it. GridScene fills the renderer scene, MakeCamera places a camera over it, and
 * both benchmarks use the same pair, so their visible counters can be set side by side. The object
 * model starts once per process, while scene and camera are built anew for each run. Camera
 * objects are deleted before the scene goes out of scope.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/Renderers/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// A unit box of the grid.
class GridRenderer : public BaseRenderer
{
public:
    GridRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const VertexChannelBindings&) override {}
    // The box is already in world space and no transform is involved, so the same bounds serve as
    // world and local box.
    void UpdateTransformInfo() override
    {
        m_TransformInfo.worldAABB = bounds;
        m_TransformInfo.localAABB = bounds;
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Tamso::Material> GetMaterial(int) const override { return PPtr<Tamso::Material>(); }

    AABB bounds;
};

// A square grid of unit boxes on the ground plane in front of the camera, a quarter of them in
// view, in the renderer scene; the render manager with a 1024x768 window. Both go with it.
class GridScene
{
public:
    // The vector gets its full size here and isn't resized later, so the renderers handed to the
    // scene keep their addresses.
    explicit GridScene(int count) : renderers(count)
    {
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
        InitializeRendererScene();
        // Rounds down when count isn't a square: 1000 gives a side of 31, and the 39 boxes beyond
        // 31 * 31 = 961 go into two extra rows.
        const int side = static_cast<int>(std::sqrt(static_cast<float>(count)));
        for (int i = 0; i < count; ++i)
        {
            // Centres the grid on the origin: with a side of 100, the box centres run from -49.5
            // to 49.5.
            const float x = static_cast<float>(i % side) - side * 0.5f + 0.5f;
            const float z = static_cast<float>(i / side) - side * 0.5f + 0.5f;
            renderers[i].bounds = AABB(Vector3f(x, 0.0f, z), Vector3f(0.5f, 0.5f, 0.5f));
            renderers[i].SetBoundsDirty();
            GetRendererScene().AddRenderer(renderers[i]);
        }
    }
    // This body runs before the renderers member is destroyed, so the scene is gone before the
    // boxes it refers to.
    ~GridScene()
    {
        CleanupRendererScene();
        CleanupRenderManager();
    }
    GridScene(const GridScene&) = delete;
    GridScene& operator=(const GridScene&) = delete;

    std::vector<GridRenderer> renderers;
};

void StartObjectModel()
{
    // The library may call a benchmark function several times while it looks for an iteration
    // count; the static keeps the registrations from running again.
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterAllClasses();
        RegisterSceneClasses();
        RegisterCameraClass();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        return true;
    }();
    (void)started;
}

// A camera above the grid's centre looking straight down with a 90-degree square view over one
// quarter of the grid's area.
Camera& MakeCamera(float gridSide, std::vector<Object*>& objects)
{
    Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    objects.push_back(gameObject);
    // The transform is added first, which puts the camera at component index 1, where it is
    // fetched below. The objects list keeps the order of creation.
    for (const int classID : {ClassID(Transform), ClassID(Camera)})
    {
        Tamso::Component* const component =
            static_cast<Tamso::Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject->AddComponentInternal(component);
        objects.push_back(component);
    }
    gameObject->Activate();
    Transform& transform = *gameObject->GetTransform();
    // At 90 degrees the view reaches as far to each side as the camera is high. A grid side of 100
    // gives a height of 25 and a view of 50 by 50 on the ground, a quarter of 100 by 100.
    transform.SetPosition(Vector3f(0.0f, gridSide * 0.25f, 0.0f));
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 3.1415927f * 0.5f));
    Camera& camera = *static_cast<Camera*>(gameObject->GetComponentPtrAtIndex(1));
    camera.SetFov(90.0f);
    camera.SetAspect(1.0f);
    camera.SetFar(gridSide);
    return camera;
}

void BM_CameraCustomCull(benchmark::State& state)
{
    StartObjectModel();
    const GridScene scene(static_cast<int>(state.range(0)));
    std::vector<Object*> objects;
    Camera& camera = MakeCamera(std::sqrt(static_cast<float>(state.range(0))), objects);
    size_t visible = 0;
    for (auto _ : state)
    {
        // Results are fresh in each iteration, so setting them up and tearing them down is part of
        // the measured time.
        CullResults results;
        camera.StandaloneCull(results);
        visible = results.nodes.size();
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = static_cast<double>(visible);
    // Deletes in reverse order of creation: camera, transform, then the game object that holds
    // them.
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        DeleteObject(*object);
}
BENCHMARK(BM_CameraCustomCull)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: the plane test alone over the same boxes and planes.
void BM_BarePlaneTest(benchmark::State& state)
{
    StartObjectModel();
    const GridScene scene(static_cast<int>(state.range(0)));
    std::vector<Object*> objects;
    Camera& camera = MakeCamera(std::sqrt(static_cast<float>(state.range(0))), objects);
    Plane planes[6];
    // The planes are extracted once outside the loop, so the timing covers the box tests alone.
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    const RendererCullData grid = GetRendererScene().GetDynamicRenderers();
    // Sized for the case where every box is visible, so the writes below stay in range.
    std::vector<int> indices(grid.count);
    size_t visible = 0;
    for (auto _ : state)
    {
        // Starts again from 0 on each pass; otherwise the index would run past the end of indices.
        visible = 0;
        for (size_t i = 0; i < grid.count; ++i)
        {
            // The index advances only on a hit, which leaves the visible boxes packed at the front
            // of the list.
            if (IntersectAABBPlaneBounds(grid.bounds[i], planes, 6))
                indices[visible++] = static_cast<int>(i);
        }
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["visible"] = static_cast<double>(visible);
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
        DeleteObject(*object);
}
BENCHMARK(BM_BarePlaneTest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
