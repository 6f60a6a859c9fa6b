#include "ParticleTestSupport.h"

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/ObjectModelStartup.h"

namespace ParticleTests
{
namespace
{
bool s_RendererRefused = false;

Object* ProduceRendererUnlessRefused(MemLabelId label, ObjectCreationMode mode)
{
    return s_RendererRefused ? nullptr : ProduceObjectOfClass<ParticleSystemRenderer>(label, mode);
}

void RecordCollision(Object* receiver, int, MessageData& data)
{
    CollisionListener& listener = *static_cast<CollisionListener*>(receiver);
    const Object* const sender = data.GetPointer<Object>();
    listener.senders.push_back(sender != nullptr ? sender->GetInstanceID() : 0);
    if (Tamso::GameObject* const doomed = listener.destroyOnMessage)
    {
        listener.destroyOnMessage = nullptr;
        DestroyObjectWithChecks(doomed);
    }
}

void SupplyClasses()
{
    RegisterRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    RegisterMeshClass();
    RegisterWindZoneClass();
    SetClassImplementation(ClassID(ParticleSystemRenderer), {&ProduceRendererUnlessRefused, static_cast<int>(sizeof(ParticleSystemRenderer)),
                                                             &ParticleSystemRenderer::InitializeClass, nullptr, nullptr});
    RegisterParticleSystemClass();
    RegisterParticleEmitterClass();
    RegisterEllipsoidParticleEmitterClass();
    RegisterMeshParticleEmitterClass();
    RegisterParticleAnimatorClass();
    RegisterWorldParticleColliderClass();
    RegisterParticleRendererClass();
    RegisterClassImplementation<CollisionListener>(&CollisionListener::InitializeClass);
    RegisterTimeManagerClass();
    RegisterQualitySettingsClass();
}

class ParticleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &SupplyClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        // Frames of 0.025 s for the frame driver.
        TimeManager* const time =
            static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, time);
        time->SetCaptureFramerate(40);
        QualitySettings* const quality =
            static_cast<QualitySettings*>(Object::Produce(ClassID(QualitySettings), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kQualitySettingsSlot, quality);
        quality->Reset();
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticleEnvironment);
}

void CollisionListener::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnParticleCollision, &RecordCollision);
}

void SetRendererRefused(bool refused)
{
    s_RendererRefused = refused;
}

ParticleSystemTest::~ParticleSystemTest()
{
    // Children first: a parent takes its children along; what a test destroyed is gone already.
    for (auto gameObject = m_GameObjects.rbegin(); gameObject != m_GameObjects.rend(); ++gameObject)
        if (Object* const alive = Object::IDToPointer(*gameObject))
            DestroyObjectWithChecks(alive);
}

ParticleSystem& ParticleSystemTest::NewSystem(const char* name)
{
    Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return *static_cast<ParticleSystem*>(gameObject.QueryComponentExactType(ClassID(ParticleSystem)));
}

void ParticleSystemTest::Frame(ParticleSystem& system, float dt)
{
    UpdateSystem(system, dt, false, 0);
}

ScriptParticle MakeRecord(float lifetime, float startLifetime, float size)
{
    ScriptParticle record = {};
    record.lifetime = lifetime;
    record.startLifetime = startLifetime;
    record.size = size;
    return record;
}
}
