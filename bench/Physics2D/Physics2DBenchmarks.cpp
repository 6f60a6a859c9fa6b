#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "bench/Support/ThreadTime.h"

// 1,000 circles falling onto a floor for 300 fixed steps, through the 2D physics manager (world
// step, pose write-back to the transforms, collision messages) and through a raw Box2D world of
// the same bodies stepped with the same iterations, a step of each in turn, on the thread's
// processor time.
namespace
{
constexpr int kCircleCount = 1000;
constexpr int kCirclesPerRow = 50;
constexpr int kStepCount = 300;
constexpr float kFixedDelta = 0.02f;
constexpr float kSpacing = 1.1f;

Vector2f CirclePosition(int index)
{
    return Vector2f(kSpacing * static_cast<float>(index % kCirclesPerRow) - 27.0f,
                    2.0f + kSpacing * static_cast<float>(index / kCirclesPerRow));
}

// The object model with the 2D physics classes, the settings and a time manager; once per process.
void StartObjectModel()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        SupplyPhysics2DClassImplementations();
        RegisterTimeManagerClass();
        RegisterAllClasses();
        RegisterSceneClasses();
        RecordEngineClassList(kPhysics2DClassList);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        Object* settings = Object::Produce(ClassID(Physics2DSettings), 0, kMemBaseObject, kCreateObjectDefault);
        SetManagerPtrInContext(kPhysics2DSettingsSlot, settings);
        settings->Reset();
        TimeManager* time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->SetFixedDeltaTime(kFixedDelta);
        return true;
    }();
    benchmark::DoNotOptimize(started);
}

template<class T>
T& AddComponent(Tamso::GameObject& gameObject)
{
    T& component = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

Tamso::GameObject& MakeGameObject(const Vector2f& position, std::vector<Object*>& made)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    AddComponent<Transform>(gameObject);
    gameObject.Activate();
    gameObject.GetTransform()->SetPosition(Vector3f(position.x, position.y, 0.0f));
    made.push_back(&gameObject);
    return gameObject;
}

// The scene in the engine's world; destroyed, objects first, when the returned list is.
std::vector<Object*> BuildScene()
{
    std::vector<Object*> made;
    BoxCollider2D& floor = AddComponent<BoxCollider2D>(MakeGameObject(Vector2f(0.0f, -0.5f), made));
    floor.SetSize(Vector2f(60.0f, 1.0f));
    for (int i = 0; i < kCircleCount; ++i)
    {
        Tamso::GameObject& ball = MakeGameObject(CirclePosition(i), made);
        AddComponent<Rigidbody2D>(ball);
        AddComponent<CircleCollider2D>(ball);
    }
    return made;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same bodies in a world of their own: the floor static, each circle of mass 1 with the
// rigid body's default damping. Like the engine's, the world lives for the whole run and each
// scene's bodies are destroyed with the scene.
class RawScene
{
public:
    RawScene()
    {
        b2BodyDef floorDefinition;
        m_Floor = World().CreateBody(&floorDefinition);
        b2PolygonShape box;
        box.SetAsBox(30.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
        m_Floor->CreateFixture(&box, 1.0f)->SetFriction(0.4f);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (int i = 0; i < kCircleCount; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            const Vector2f position = CirclePosition(i);
            definition.position.Set(position.x, position.y);
            definition.angularDamping = 0.05f;
            b2Body* body = World().CreateBody(&definition);
            body->CreateFixture(&circle, 1.0f)->SetFriction(0.4f);
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I /= mass.mass;
            mass.mass = 1.0f;
            body->SetMassData(&mass);
            m_Bodies.push_back(body);
        }
    }
    ~RawScene()
    {
        for (b2Body* body : m_Bodies)
            World().DestroyBody(body);
        World().DestroyBody(m_Floor);
    }
    void Step() { World().Step(kFixedDelta, 8, 3); }

private:
    static b2World& World()
    {
        static b2World world(b2Vec2(0.0f, -9.81f));
        return world;
    }

    b2Body* m_Floor = nullptr;
    std::vector<b2Body*> m_Bodies;
};

void DestroyScene(const std::vector<Object*>& made)
{
    for (Object* object : made)
        DestroyGameObjectHierarchy(*static_cast<Tamso::GameObject*>(object));
}

struct RunTimes
{
    double manager = 0.0;
    double raw = 0.0;
};

// The manager's fixed steps and the raw world's steps, one of each in turn, so that both meet
// the same load of a shared machine.
RunTimes RunSideBySide()
{
    const std::vector<Object*> made = BuildScene();
    RawScene raw;
    Physics2DManager& manager = *GetPhysics2DManager();
    RunTimes times;
    for (int step = 0; step < kStepCount; ++step)
    {
        double start = ThreadSeconds();
        manager.FixedUpdate();
        times.manager += ThreadSeconds() - start;
        start = ThreadSeconds();
        raw.Step();
        times.raw += ThreadSeconds() - start;
    }
    DestroyScene(made);
    return times;
}

// The same scene's engine world stepped alone, without the manager's write-back and messages.
double RunEngineWorldAlone()
{
    const std::vector<Object*> made = BuildScene();
    b2World& world = *GetPhysics2DWorld();
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < kStepCount; ++step)
        world.Step(kFixedDelta, 8, 3);
    const double seconds = Seconds(start);
    DestroyScene(made);
    return seconds;
}

// The benchmark's time is the manager's; the raw world's time and the ratio are counters.
void BM_ThousandFallingCircles(benchmark::State& state)
{
    StartObjectModel();
    double manager = 0.0;
    double engineWorld = 0.0;
    double raw = 0.0;
    for (auto _ : state)
    {
        const RunTimes times = RunSideBySide();
        state.SetIterationTime(times.manager);
        manager += times.manager;
        raw += times.raw;
        engineWorld += RunEngineWorldAlone();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["raw_box2d_ms"] = raw / iterations * 1e3;
    state.counters["engine_world_steps_ms"] = engineWorld / iterations * 1e3;
    state.counters["manager_over_raw"] = manager / raw;
}
BENCHMARK(BM_ThousandFallingCircles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}
