#include "DynamicsFixture.h"

#include <cmath>
#include <cstring>

#include "LogCapture.h"
#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Threads/ProcessorCount.h"

namespace
{
using PhysicsKit::Scene;

// The manager's binary form as the reading order lays it out.
ByteWriter ManagerBytes(const Vector3f& gravity, int32_t defaultMaterial, float bounce, float sleep, float sleepAngular,
                        float maxAngular, float minPenetration, int32_t iterations, bool raycastsHitTriggers,
                        const std::vector<uint32_t>& matrix)
{
    ByteWriter bytes;
    bytes.Vector(gravity).Int(defaultMaterial).Int(0);
    bytes.Float(bounce).Float(sleep).Float(sleepAngular).Float(maxAngular).Float(minPenetration);
    bytes.Int(iterations).Byte(raycastsHitTriggers ? 1 : 0).Align();
    bytes.Int(static_cast<int32_t>(matrix.size()));
    for (const uint32_t word : matrix)
        bytes.UInt(word);
    return bytes;
}

const std::vector<uint32_t> kAllLayers(32, 0xFFFFFFFFu);

// The main scene made anew without a manager in the context, so that nothing loaded is applied.
class FreshScenes : public testing::Test
{
protected:
    void SetUp() override
    {
        SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
        PhysicsManager::RecreateScenesIfEmpty();
    }
};
}

TEST_F(FreshScenes, TheMainSceneStepsOnceByTheTimeItIsGivenAndReportsByActorGroup)
{
    float maxTimestep;
    uint32_t iterations;
    PhysicsKit::TimeStepMethod method;
    GetPhysicsScene().GetTiming(maxTimestep, iterations, method);
    EXPECT_EQ(maxTimestep, 1.0f);
    EXPECT_EQ(iterations, 8u);
    EXPECT_EQ(method, PhysicsKit::kTimeStepVariable);
    EXPECT_EQ(GetPhysicsScene().GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));

    const uint32_t F[3] = {0, 6, 14};
    for (uint16_t i = 0; i < 3; ++i)
    {
        for (uint16_t j = 0; j < 3; ++j)
            EXPECT_EQ(GetPhysicsScene().GetActorGroupPairFlags(i, j), F[i] | F[j]) << i << " " << j;
    }
    EXPECT_FALSE(GetPhysicsScene().GetGroupCollisionFlag(3, 3));
    EXPECT_TRUE(GetPhysicsScene().GetGroupCollisionFlag(3, 4));
}

TEST_F(FreshScenes, TheSceneHasTwoMaterialsAfterTheDefaultOneTheSecondWithoutFriction)
{
    ASSERT_EQ(GetPhysicsScene().GetMaterialCount(), 3u);
    PhysicsKit::MaterialDesc first;
    GetPhysicsScene().GetMaterialFromIndex(1)->SaveToDesc(first);
    PhysicsKit::MaterialDesc second;
    GetPhysicsScene().GetMaterialFromIndex(2)->SaveToDesc(second);
    for (const PhysicsKit::MaterialDesc* desc : {&first, &second})
    {
        EXPECT_EQ(desc->dynamicFriction, 0.0f);
        EXPECT_EQ(desc->staticFriction, 0.0f);
        EXPECT_EQ(desc->restitution, 0.0f);
        EXPECT_EQ(desc->dirOfAnisotropy, Vector3f(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(desc->frictionCombineMode, PhysicsKit::kCombineAverage);
    }
    EXPECT_EQ(first.flags, 0u);
    EXPECT_EQ(second.flags, PhysicsKit::kMaterialFlagDisableFriction);
}

TEST(PhysicsManagerClass, StartUpMakesTheWorldAndFillsTheHooks)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    EXPECT_TRUE(PhysicsKit::IsCookingInitialized());
    EXPECT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterRandomizeSolverOrder), 0.0f);
    EXPECT_TRUE(IsFieldRenaming("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"));

    const int processors = GetProcessorCount();
    const size_t pool = processors < 2 ? 1 : std::min(4 * processors, 32);
    EXPECT_EQ(GetClothScenes().size(), pool);

    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_EQ(hooks.physicsFixedUpdate, &PhysicsManager::FixedUpdate);
    EXPECT_EQ(hooks.physicsInterpolate, &PhysicsManager::Interpolate);
    EXPECT_EQ(hooks.physicsSimulatePaused, &PhysicsManager::SimulatePaused);
    EXPECT_EQ(hooks.clothUpdate, &PhysicsManager::UpdateCloths);
    EXPECT_EQ(hooks.physicsResetInterpolations, &PhysicsManager::ResetInterpolations);

    bool registered = false;
    for (int slot = 0; slot < CallbackArray::kSlotCount; ++slot)
        registered = registered || GetGlobalCallbacks().didDestroyWorld.GetSlot(slot) == &PhysicsManager::RecreateScenesIfEmpty;
    EXPECT_TRUE(registered);
}

TEST(PhysicsManagerClass, ClothScenesAreFilledInOrderWhileNoneHoldsACloth)
{
    Scene* first = PhysicsManager::FindClothScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, GetClothScenes()[0]);
    EXPECT_EQ(PhysicsManager::FindClothScene(), first);
    EXPECT_NE(first, &GetPhysicsScene());
}

TEST_F(DynamicsFixture, SettingsBeforeLoadingAndHowTheSDKHoldsThem)
{
    EXPECT_FLOAT_EQ(Manager().GetMinPenetrationForPenalty(), 0.01f);
    EXPECT_FLOAT_EQ(Manager().GetBounceThreshold(), 2.0f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterBounceThreshold), -2.0f);
    EXPECT_FLOAT_EQ(Manager().GetSleepVelocity(), 0.15f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterDefaultSleepLinearVelocitySquared), 0.0225f);
    EXPECT_FLOAT_EQ(Manager().GetSleepAngularVelocity(), 0.14f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterDefaultSleepAngularVelocitySquared), 0.0196f);
    EXPECT_FLOAT_EQ(Manager().GetMaxAngularVelocity(), 7.0f);
    EXPECT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterContinuousCollision), 1.0f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterContinuousCollisionEpsilon), 0.01f);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 6);
    EXPECT_TRUE(Manager().GetRaycastsHitTriggers());
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));

    Manager().SetBounceThreshold(3.0f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterBounceThreshold), -3.0f);
    Manager().SetSleepVelocity(0.2f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->GetParameter(PhysicsKit::kParameterDefaultSleepLinearVelocitySquared), 0.04f);
    EXPECT_FLOAT_EQ(Manager().GetSleepVelocity(), 0.2f);
}

TEST_F(DynamicsFixture, SolverIterationsStayWithinOneToAHundred)
{
    Manager().SetSolverIterationCount(0);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 1);
    Manager().SetSolverIterationCount(500);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 100);
    ReadObject(Manager(), ManagerBytes(Vector3f(0, -9.81f, 0), 0, 2, 0.15f, 0.14f, 7, 0.01f, 0, true, kAllLayers).Bytes());
    EXPECT_EQ(Manager().GetSolverIterationCount(), 1);
}

TEST_F(DynamicsFixture, TheBinaryFormKeepsThePartsOrderAndReadsAHandMadeFixture)
{
    EXPECT_EQ(FieldNames(Manager()),
              (std::vector<std::string>{"m_Gravity", "m_DefaultMaterial", "m_BounceThreshold", "m_SleepVelocity",
                                        "m_SleepAngularVelocity", "m_MaxAngularVelocity", "m_MinPenetrationForPenalty",
                                        "m_SolverIterationCount", "m_RaycastsHitTriggers", "m_LayerCollisionMatrix"}));
    Manager().IgnoreLayerCollision(3, 5, true);
    std::vector<uint32_t> matrix = kAllLayers;
    matrix[3] &= ~(1u << 5);
    matrix[5] &= ~(1u << 3);
    EXPECT_EQ(WriteObject(Manager()),
              ManagerBytes(Vector3f(0, -9.81f, 0), 0, 2, 0.15f, 0.14f, 7, 0.01f, 6, true, matrix).Bytes());

    std::vector<uint32_t> stored = kAllLayers;
    stored[7] = 0x0000FFFFu;
    ReadObject(Manager(), ManagerBytes(Vector3f(0, -5, 0), 0, 4, 0.3f, 0.5f, 20, 0.05f, 12, false, stored).Bytes());
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0.0f, -5.0f, 0.0f));
    EXPECT_FLOAT_EQ(Manager().GetBounceThreshold(), 4.0f);
    EXPECT_FLOAT_EQ(Manager().GetSleepVelocity(), 0.3f);
    EXPECT_FLOAT_EQ(Manager().GetSleepAngularVelocity(), 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetMaxAngularVelocity(), 20.0f);
    EXPECT_FLOAT_EQ(Manager().GetMinPenetrationForPenalty(), 0.05f);
    EXPECT_EQ(Manager().GetSolverIterationCount(), 12);
    EXPECT_FALSE(Manager().GetRaycastsHitTriggers());
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[7], 0x0000FFFFu);

    Manager().AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(GetPhysicsScene().GetGravity(), Vector3f(0.0f, -5.0f, 0.0f));
    EXPECT_TRUE(GetPhysicsScene().GetGroupCollisionFlag(7, 15));
    EXPECT_FALSE(GetPhysicsScene().GetGroupCollisionFlag(7, 16));
    EXPECT_FALSE(GetPhysicsScene().GetGroupCollisionFlag(16, 7));
    EXPECT_EQ(WriteObject(Manager()), ManagerBytes(Vector3f(0, -5, 0), 0, 4, 0.3f, 0.5f, 20, 0.05f, 12, false, stored).Bytes());
}

TEST_F(DynamicsFixture, TheTypeTreeGivesEverySettingItsTypeAndFlags)
{
    ExpectStoredNodes(Manager(), 1,
                      {{"m_Gravity", "Vector3f", 0x800 | 0x200000},
                       {"m_Gravity.x", "float", StoredNode::kInheritedFlags},
                       {"m_DefaultMaterial", "PPtr<PhysicMaterial>", 0x800},
                       {"m_BounceThreshold", "float", 0},
                       {"m_SleepVelocity", "float", 0},
                       {"m_SleepAngularVelocity", "float", 0},
                       {"m_MaxAngularVelocity", "float", 0},
                       {"m_MinPenetrationForPenalty", "float", 0},
                       {"m_SolverIterationCount", "int", 0},
                       {"m_RaycastsHitTriggers", "bool", 0},
                       {"m_LayerCollisionMatrix", "vector", 0},
                       {"m_LayerCollisionMatrix.Array", "Array", 0},
                       {"m_LayerCollisionMatrix.Array.data", "unsigned int", 0}});
}

TEST_F(DynamicsFixture, TheLayerMatrixAlwaysHoldsThirtyTwoWords)
{
    ReadObject(Manager(), ManagerBytes(Vector3f(0, -9.81f, 0), 0, 2, 0.15f, 0.14f, 7, 0.01f, 6, true, {1u, 2u, 3u}).Bytes());
    ASSERT_EQ(Manager().GetLayerCollisionMatrix().size(), 32u);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[2], 3u);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[3], 0xFFFFFFFFu);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);

    std::vector<uint32_t> tooMany(40, 0x5u);
    ReadObject(Manager(), ManagerBytes(Vector3f(0, -9.81f, 0), 0, 2, 0.15f, 0.14f, 7, 0.01f, 6, true, tooMany).Bytes());
    EXPECT_EQ(Manager().GetLayerCollisionMatrix().size(), 32u);
    // Each pair takes the word of its lower layer.
    Manager().AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(GetPhysicsScene().GetGroupCollisionFlag(0, 2));
    EXPECT_FALSE(GetPhysicsScene().GetGroupCollisionFlag(0, 1));
    EXPECT_FALSE(GetPhysicsScene().GetGroupCollisionFlag(31, 2));
}

TEST_F(DynamicsFixture, ResetBringsBackTheStoredDefaults)
{
    Manager().SetGravity(Vector3f(1.0f, 2.0f, 3.0f));
    Manager().SetSolverIterationCount(40);
    Manager().IgnoreLayerCollision(1, 2, true);
    Manager().SetMinPenetrationForPenalty(0.2f);
    Manager().SetBounceThreshold(5.0f);
    Manager().Reset();
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(Manager().GetSolverIterationCount(), 6);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[1], 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Manager().GetMinPenetrationForPenalty(), 0.01f);
    EXPECT_FLOAT_EQ(Manager().GetBounceThreshold(), 5.0f);
    // Not yet applied to the scene.
    EXPECT_EQ(GetPhysicsScene().GetGravity(), Vector3f(1.0f, 2.0f, 3.0f));
    Manager().SetBounceThreshold(2.0f);
}

TEST_F(DynamicsFixture, GravityWakesTheDynamicActorsOnlyWhenItChanges)
{
    Tamso::GameObject& ball = MakeGameObject("Ball", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& body = AddComponent<Rigidbody>(ball);
    body.Sleep();
    Manager().SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(body.IsSleeping());
    Manager().SetGravity(Vector3f(0.0f, -9.0f, 0.0f));
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(GetPhysicsScene().GetGravity(), Vector3f(0.0f, -9.0f, 0.0f));
    // Woken with the counter 0.4 (bits 0x3ECCCCCC): asleep after that long at rest, not before.
    body.SetUseGravity(false);
    body.SetUseGravity(true);
    Manager().SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
    Step(0.02f, 19);
    EXPECT_FALSE(body.IsSleeping());
    Step(0.02f, 2);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(DynamicsFixture, IgnoringLayersClearsBothWordsAndStopsTheGroupsColliding)
{
    Manager().IgnoreLayerCollision(3, 5, true);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[3], ~(1u << 5));
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[5], ~(1u << 3));
    EXPECT_FALSE(GetPhysicsScene().GetGroupCollisionFlag(3, 5));
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(5, 3));

    Tamso::GameObject& floor = MakeGameObject("Floor", Vector3f(0.0f, -0.5f, 0.0f));
    floor.SetLayer(5);
    AddComponent<BoxCollider>(floor).SetSize(Vector3f(10.0f, 1.0f, 10.0f));
    Tamso::GameObject& ball = MakeGameObject("Ball", Vector3f(0.0f, 1.0f, 0.0f));
    ball.SetLayer(3);
    Rigidbody& body = AddComponent<Rigidbody>(ball);
    AddComponent<SphereCollider>(ball);
    Step(0.02f, 50);
    EXPECT_LT(body.GetPosition().y, 0.0f);

    Manager().IgnoreLayerCollision(3, 5, false);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[3], 0xFFFFFFFFu);
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(3, 5));
}

TEST_F(DynamicsFixture, LayerNumbersOutsideTheMatrixAreRefused)
{
    LogCapture capture;
    Manager().IgnoreLayerCollision(32, 0, true);
    Manager().IgnoreLayerCollision(-1, 0, true);
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(0, 32));
    EXPECT_EQ(capture.Count("layer numbers must be between 0 and 32"), 3);
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[0], 0xFFFFFFFFu);
    EXPECT_TRUE(GetPhysicsScene().GetGroupCollisionFlag(0, 31));
}

TEST_F(DynamicsFixture, IgnoreCollisionNeedsTwoShapes)
{
    Tamso::GameObject& a = MakeGameObject("A");
    BoxCollider& first = AddComponent<BoxCollider>(a);
    Tamso::GameObject& b = MakeGameObject("B", Vector3f(5.0f, 0.0f, 0.0f));
    BoxCollider& second = AddComponent<BoxCollider>(b);
    second.SetEnabled(false);
    LogCapture capture;
    Manager().IgnoreCollision(first, second, true);
    EXPECT_TRUE(capture.Contains("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision"));
    second.SetEnabled(true);
    Manager().IgnoreCollision(first, second, true);
    EXPECT_EQ(GetPhysicsScene().GetShapePairFlags(*first.GetShape(), *second.GetShape()), PhysicsKit::kShapePairIgnore);
    Manager().IgnoreCollision(first, second, false);
    EXPECT_EQ(GetPhysicsScene().GetShapePairFlags(*first.GetShape(), *second.GetShape()), 0u);
}

TEST_F(DynamicsFixture, EmptyScenesAreMadeAgainAndEveryMaterialGetsAFreshIndex)
{
    PhysicMaterial& gone = *static_cast<PhysicMaterial*>(Object::Produce(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gone.Reset();
    gone.AwakeAfterLoad(kDefaultAwakeFromLoad);
    PhysicMaterial& kept = MakeObject<PhysicMaterial>();
    kept.Reset();
    kept.SetName("Kept");
    kept.AwakeAfterLoad(kDefaultAwakeFromLoad);
    kept.SetBounciness(0.5f);
    EXPECT_EQ(kept.GetMaterialIndex(), gone.GetMaterialIndex() + 1);
    const int oldIndex = kept.GetMaterialIndex();
    DestroyAndDeleteObject(&gone);

    Tamso::GameObject& wall = MakeGameObject("Wall");
    BoxCollider& box = AddComponent<BoxCollider>(wall);
    PhysicsManager::RecreateScenesIfEmpty();
    EXPECT_EQ(kept.GetMaterialIndex(), oldIndex);
    box.SetEnabled(false);

    PhysicsManager::RecreateScenesIfEmpty();
    EXPECT_EQ(kept.GetMaterialIndex(), 3);
    ASSERT_NE(kept.GetSceneMaterial(), nullptr);
    EXPECT_EQ(kept.GetSceneMaterial()->GetRestitution(), 0.5f);
    EXPECT_EQ(GetPhysicsScene().GetMaterialFromIndex(3), kept.GetSceneMaterial());
    // The new scene has the manager's reports and settings.
    EXPECT_NE(GetPhysicsScene().GetUserContactReport(), nullptr);
    EXPECT_TRUE(GetPhysicsScene().GetGroupCollisionFlag(3, 3));
}

TEST_F(DynamicsFixture, AMaterialTheNewSceneRefusesKeepsIndexZero)
{
    PhysicMaterial& broken = MakeObject<PhysicMaterial>();
    broken.Reset();
    broken.SetName("Broken");
    broken.AwakeAfterLoad(kDefaultAwakeFromLoad);
    broken.SetStaticFriction(NAN);
    LogCapture capture;
    PhysicsManager::RecreateScenesIfEmpty();
    EXPECT_TRUE(capture.Contains("Invalid physics material Broken"));
    EXPECT_EQ(broken.GetMaterialIndex(), 0);
    EXPECT_EQ(broken.GetSceneMaterial(), nullptr);
    // Without a scene material the setters only store.
    broken.SetDynamicFriction(0.7f);
    EXPECT_EQ(broken.GetDynamicFriction(), 0.7f);
}
