/*
 * Measures the cost of simulation steps while contact reporting is on, and counts the reports.
 * Each iteration builds a new SDK and scene outside the timing, pushes the ball through all its
 * steps and tears the scene down again. One CountingContacts object gathers the events of all
 * iterations, and the totals are divided by the number of steps at the end.
 */
#include <benchmark/benchmark.h>

#include "KitBenchSupport.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

// A ball pushed along a floor 400 units long at 60 steps a second for 1,200 steps, every contact
// event of the pair reported: the step's time, and the contact reports per step by kind. A ball
// that keeps touching gets one start, then a touch every step: a touch a step, no ends.
namespace
{
constexpr int kSteps = 1200;
constexpr float kFrameStep = 1.0f / 60.0f;

class CountingContacts : public PhysicsKit::ContactReport
{
public:
    void OnContactNotify(const PhysicsKit::ContactPair&, uint32_t events) override
    {
        // One call can carry several event bits, and each comparison adds 0 or 1. A call with both
        // the start and the touch bit raises both counts.
        starts += (events & PhysicsKit::kContactStartTouch) != 0;
        touches += (events & PhysicsKit::kContactTouch) != 0;
        ends += (events & PhysicsKit::kContactEndTouch) != 0;
    }
    int64_t starts = 0;
    int64_t touches = 0;
    int64_t ends = 0;
};

void BM_RollingBallContactReports(benchmark::State& state)
{
    using namespace PhysicsKit;
    // These outlive every SDK made in the loop, which keeps using them until it is released.
    AlignedAllocator allocator;
    SilentOutput output;
    CountingContacts contacts;
    int64_t steps = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        SDK* sdk = CreatePhysicsSDK(kVersion, allocator, output, SDKDesc());
        SceneDesc sceneDesc;
        sceneDesc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
        Scene* scene = sdk->CreateScene(sceneDesc);
        scene->SetTiming(1.0f, 8, kTimeStepVariable);
        scene->SetUserContactReport(&contacts);
        // Neither actor is given a group, so the flags are set for group 0 against itself.
        scene->SetActorGroupPairFlags(0, 0, kContactStartTouch | kContactEndTouch | kContactTouch);
        BoxShapeDesc floor;
        // These are half sizes: the floor spans x from -200 to 200, and its top lies at -0.5 + 0.5
        // = 0. The ball, with radius 0.5 and centre at y = 0.5, starts just touching it.
        floor.dimensions = Vector3f(200.0f, 0.5f, 2.0f);
        ActorDesc floorDesc;
        floorDesc.globalPose.position = Vector3f(0.0f, -0.5f, 0.0f);
        floorDesc.shapes.push_back(&floor);
        scene->CreateActor(floorDesc);
        SphereShapeDesc sphere;
        sphere.radius = 0.5f;
        BodyDesc body;
        body.mass = 1.0f;
        body.massSpaceInertia = Vector3f(0.1f, 0.1f, 0.1f);
        ActorDesc ballDesc;
        ballDesc.globalPose.position = Vector3f(-190.0f, 0.5f, 0.0f);
        ballDesc.body = &body;
        ballDesc.shapes.push_back(&sphere);
        Actor& ball = *scene->CreateActor(ballDesc);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
        {
            // The ball cannot reach the end of the floor. Even with no friction, a force of 0.6 on
            // mass 1 over 20 seconds moves it 0.5 * 0.6 * 400 = 120 units, from x = -190 to -70.
            ball.AddForce(Vector3f(0.6f, 0.0f, 0.0f), kForceModeForce);
            scene->Simulate(kFrameStep);
            scene->FlushStream();
            scene->FetchResults(kRigidBodyFinished, true);
        }
        steps += kSteps;
        state.PauseTiming();
        ReleasePhysicsSDK(*sdk);
        state.ResumeTiming();
    }
    // Stays 0 when no iteration ran, which avoids a division by zero.
    const double perStep = steps > 0 ? 1.0 / static_cast<double>(steps) : 0.0;
    state.counters["starts_per_step"] = static_cast<double>(contacts.starts) * perStep;
    state.counters["touches_per_step"] = static_cast<double>(contacts.touches) * perStep;
    state.counters["ends_per_step"] = static_cast<double>(contacts.ends) * perStep;
}
BENCHMARK(BM_RollingBallContactReports)->Unit(benchmark::kMillisecond);
}
