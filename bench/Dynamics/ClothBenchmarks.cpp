/*
 * Builds a physics world with one colliding cloth sheet and eight skinned cloths, then times whole
 * frames of it with different worker counts. ClothWorld owns the SDK, the scenes and the grids,
 * and each cloth holds pointers into the buffers of its Grid. Frame moves the skinned targets,
 * hands one job per skinned scene to the scheduler, steps the main scene itself and then waits for
 * the jobs. Grids must therefore stay at fixed addresses once their cloths exist.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/ClothMesh.h"
#include "KitBenchSupport.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Threads/JobScheduler.h"

// One frame of the cloth pass: a 32 x 32 interactive cloth draped over a sphere in the main
// scene, stepped on the calling thread, while eight skinned cloths of 500 vertices step in cloth
// scenes of their own as jobs; on one worker and on all workers, in one run.
namespace
{
constexpr float kTimeStep = 0.02f;
constexpr int kSkinnedCloths = 8;
// 25 x 20 vertices.
constexpr int kSkinnedWidth = 25;
constexpr int kSkinnedHeight = 20;

// A grid of width x height points, spacing apart, in the plane y = height above the origin.
struct Grid
{
    // Centres the points on the y axis: with 32 points 0.1 apart, x runs from (0 - 15.5) * 0.1 =
    // -1.55 to 1.55.
    Grid(int width, int depth, float spacing, float height)
    {
        for (int z = 0; z < depth; ++z)
            for (int x = 0; x < width; ++x)
                points.push_back(Vector3f((x - 0.5f * (width - 1)) * spacing, height, (z - 0.5f * (depth - 1)) * spacing));
        for (int z = 0; z + 1 < depth; ++z)
            for (int x = 0; x + 1 < width; ++x)
            {
                // Each cell becomes two triangles with the same winding, facing up. In a grid 3
                // points wide, the first cell has a = 0 and c = 3 and gives (0, 3, 1) and (1, 3,
                // 4). Indices are 16 bits wide, so a grid may hold at most 65,536 points.
                const uint16_t a = static_cast<uint16_t>(z * width + x);
                const uint16_t c = static_cast<uint16_t>(a + width);
                triangles.insert(triangles.end(), {a, c, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), c,
                                                   static_cast<uint16_t>(c + 1)});
            }
        // The receive buffers get the size of the source mesh, and MakeCloth passes these sizes on
        // as the maximum counts.
        positions.resize(points.size());
        normals.resize(points.size());
        indices.resize(triangles.size());
    }

    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
    // The receive buffers.
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint16_t> indices;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// The input of one job. The pointers do not own the scene or the cloth, and skinned starts as a
// copy of the rest points, which Frame overwrites.
struct SkinnedStep
{
    PhysicsKit::Scene* scene;
    PhysicsKit::Cloth* cloth;
    std::vector<Vector3f> skinned;
};

int StepSkinned(void* data)
{
    SkinnedStep& step = *static_cast<SkinnedStep*>(data);
    // The new target positions must be set before Simulate, or this step would still pull towards
    // those of the last frame. The job touches only its own scene and vertices, so the eight jobs
    // need no lock between them.
    step.cloth->SetConstrainPositions(step.skinned.data(), sizeof(Vector3f));
    step.scene->Simulate(kTimeStep);
    step.scene->FetchResults(PhysicsKit::kRigidBodyFinished, true);
    return 0;
}

class ClothWorld
{
public:
    ClothWorld()
        : m_Sheet(32, 32, 0.1f, 1.5f)
    {
        using namespace PhysicsKit;
        m_SDK = CreatePhysicsSDK(kVersion, m_Allocator, m_Output, SDKDesc());
        m_Main = MakeScene();
        SphereShapeDesc sphere;
        sphere.radius = 1.0f;
        // The ball is given no body, unlike a moving actor, so it serves as a fixed obstacle for
        // the sheet.
        ActorDesc ball;
        ball.shapes.push_back(&sphere);
        m_Main->CreateActor(ball);
        MakeCloth(*m_Main, m_Sheet, 0);

        m_Skinned.reserve(kSkinnedCloths);
        // All grids are created before the first cloth. MakeCloth stores the addresses of a grid's
        // vertexCount and indexCount, and a later emplace_back could reallocate the vector and
        // leave those pointers dangling.
        for (int i = 0; i < kSkinnedCloths; ++i)
        {
            m_Grids.emplace_back(kSkinnedWidth, kSkinnedHeight, 0.05f, 0.0f);
        }
        for (int i = 0; i < kSkinnedCloths; ++i)
        {
            Scene* scene = MakeScene();
            Cloth* cloth = MakeCloth(*scene, m_Grids[i], kClothDisableCollision);
            // Every vertex gets the same coefficients, one entry per grid point.
            const std::vector<ClothConstrainCoefficients> limits(m_Grids[i].points.size(), ClothConstrainCoefficients{0.05f, 0.0f, 0.5f, 0.0f});
            cloth->SetConstrainCoefficients(limits.data(), sizeof(ClothConstrainCoefficients));
            m_Skinned.push_back({scene, cloth, m_Grids[i].points});
        }
    }
    // Runs before any member is destroyed, so the allocator, the output stream and the receive
    // buffers still exist while the SDK shuts down.
    ~ClothWorld() { PhysicsKit::ReleasePhysicsSDK(*m_SDK); }

    // The skinned vertices sway from frame to frame, as a walking character's would.
    void Frame(JobScheduler& scheduler, int frame)
    {
        // The sway is added to the rest position and not to the last one, so the vertices never
        // drift more than 0.05 from rest. Frame 5 gives 0.05 * sin(1.5), about 0.0499.
        const float sway = 0.05f * std::sin(0.3f * static_cast<float>(frame));
        for (size_t i = 0; i < m_Skinned.size(); ++i)
            for (size_t v = 0; v < m_Skinned[i].skinned.size(); ++v)
                m_Skinned[i].skinned[v].x = m_Grids[i].points[v].x + sway;
        // The group is opened for exactly as many jobs as the loop submits. All skinned positions
        // are written by now, because jobs may start reading them as soon as they are submitted.
        const JobGroupID group = scheduler.BeginGroup(kSkinnedCloths);
        for (SkinnedStep& step : m_Skinned)
            scheduler.SubmitJob(group, &StepSkinned, &step, nullptr);
        m_Main->Simulate(kTimeStep);
        m_Main->FetchResults(PhysicsKit::kRigidBodyFinished, true);
        // Without this wait, the next frame would rewrite the skinned positions while jobs still
        // read them.
        scheduler.WaitForGroup(group);
    }

private:
    PhysicsKit::Scene* MakeScene()
    {
        PhysicsKit::SceneDesc desc;
        desc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
        PhysicsKit::Scene* scene = m_SDK->CreateScene(desc);
        scene->SetTiming(1.0f, 8, PhysicsKit::kTimeStepVariable);
        return scene;
    }

    PhysicsKit::Cloth* MakeCloth(PhysicsKit::Scene& scene, Grid& grid, uint32_t flags)
    {
        using namespace PhysicsKit;
        ClothMeshDesc meshDesc;
        meshDesc.vertexCount = static_cast<uint32_t>(grid.points.size());
        meshDesc.triangleCount = static_cast<uint32_t>(grid.triangles.size() / 3);
        meshDesc.pointStrideBytes = sizeof(Vector3f);
        // Three 16-bit indices per triangle, which has to agree with the kClothMesh16BitIndices
        // flag below.
        meshDesc.triangleStrideBytes = 6;
        meshDesc.points = grid.points.data();
        meshDesc.triangles = grid.triangles.data();
        meshDesc.flags = kClothMesh16BitIndices;
        // Cooking writes the mesh into this stream, and CreateClothMesh then reads it back from
        // there.
        MemoryStream stream(nullptr, 0);
        CookClothMesh(meshDesc, stream);
        ClothDesc desc;
        desc.clothMesh = m_SDK->CreateClothMesh(stream);
        desc.thickness = 0.05f;
        desc.flags |= flags | kClothBending;
        // From here on the descriptor points into the grid, which must outlive the cloth and stay
        // where it is.
        desc.meshData.positions = grid.positions.data();
        desc.meshData.positionStrideBytes = sizeof(Vector3f);
        desc.meshData.normals = grid.normals.data();
        desc.meshData.normalStrideBytes = sizeof(Vector3f);
        desc.meshData.maxVertices = static_cast<uint32_t>(grid.positions.size());
        desc.meshData.vertexCount = &grid.vertexCount;
        desc.meshData.indices = grid.indices.data();
        desc.meshData.indexStrideBytes = sizeof(uint16_t);
        desc.meshData.maxIndices = static_cast<uint32_t>(grid.indices.size());
        desc.meshData.indexCount = &grid.indexCount;
        desc.meshData.flags = kClothReceive16BitIndices;
        return scene.CreateCloth(desc);
    }

    AlignedAllocator m_Allocator;
    SilentOutput m_Output;
    PhysicsKit::SDK* m_SDK = nullptr;
    PhysicsKit::Scene* m_Main = nullptr;
    Grid m_Sheet;
    std::vector<Grid> m_Grids;
    std::vector<SkinnedStep> m_Skinned;
};

// Milliseconds per frame of cloth steps; the argument is the number of workers.
void BM_ClothFrame(benchmark::State& state)
{
    JobScheduler scheduler(static_cast<int>(state.range(0)), JobScheduler::kDefaultGroupCount);
    ClothWorld world;
    // Let the sheet settle onto the sphere first.
    for (int frame = 0; frame < 50; ++frame)
        world.Frame(scheduler, frame);
    int frame = 50;
    for (auto _ : state)
        world.Frame(scheduler, frame++);
}

int AllWorkers()
{
    return JobScheduler::WorkerCountForProcessors(static_cast<int>(std::thread::hardware_concurrency()));
}
}

// Real time is used because much of the work runs on worker threads, which the CPU time of the
// calling thread would miss. AllWorkers runs while the benchmark is being registered, before main.
BENCHMARK(BM_ClothFrame)->Arg(1)->Arg(AllWorkers())->Unit(benchmark::kMillisecond)->UseRealTime();
