/*
 * Keeps the world's physics settings and pushes them into the kit. Gravity, the layer matrix and
 * the solver count live in members, while five other settings live only in the SDK and are read
 * and written through Parameter and SetParameter. Loading runs Transfer, which hands the SDK its
 * values, and then AwakeAfterLoad, which applies gravity, layers and the default material to the
 * main scene. The manager also owns the report objects that the scene calls, so they have to be
 * detached before they are destroyed. Most paths check for a missing SDK before they touch the
 * scene.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/DynamicsConstants.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
// Bit j of word i is set when layers i and j collide, so a word of all ones lets its layer meet
// every layer.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int kMinimumSolverIterations = 1;
constexpr int kMaximumSolverIterations = 100;

// The five settings before any are loaded, as the SDK holds them and as they read without one.
constexpr float kMinPenetrationForPenalty = 0.01f;
constexpr float kMinPenetrationWithoutSDK = 1.0f;
constexpr float kBounceThreshold = 2.0f;
constexpr float kSleepVelocity = 0.15f;
constexpr float kSleepAngularVelocity = 0.14f;
constexpr float kMaxAngularVelocity = 7.0f;

int ClampSolverIterations(int count)
{
    return std::clamp(count, kMinimumSolverIterations, kMaximumSolverIterations);
}

float Parameter(PhysicsKit::Parameter parameter, float withoutSDK)
{
    const PhysicsKit::SDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->GetParameter(parameter) : withoutSDK;
}

void SetParameter(PhysicsKit::Parameter parameter, float value)
{
    if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
        sdk->SetParameter(parameter, value);
}

// Static actors are skipped, as only dynamic ones can sleep and need waking.
void WakeDynamicActors(PhysicsKit::Scene& scene)
{
    for (uint32_t i = 0; i < scene.GetActorCount(); ++i)
    {
        PhysicsKit::Actor& actor = *scene.GetActors()[i];
        if (actor.IsDynamic())
            actor.WakeUp(kWakeCounter);
    }
}
}

PhysicsManager::PhysicsManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Gravity(kDefaultGravity),
      m_ColliderClassIDs(kMemPhysics),
      m_LayerCollisionMatrix(kLayerCount, kAllLayers, kMemPhysics),
      m_RaycastAllResults(kMemPhysics),
      m_CapsuleCastAllResults(kMemPhysics),
      m_OverlapResults(kMemPhysics)
{
    if (PhysicsKit::SDK* sdk = GetPhysicsSDK())
    {
        // These go into the shared SDK, not into this object, so constructing another manager sets
        // them again for the whole process.
        sdk->SetParameter(PhysicsKit::kParameterSkinWidth, kMinPenetrationForPenalty);
        sdk->SetParameter(PhysicsKit::kParameterContinuousCollision, 1.0f);
        sdk->SetParameter(PhysicsKit::kParameterContinuousCollisionEpsilon, 0.01f);
        SetupDefaultMaterial();
        AttachReportCallbacks();
    }
    Object::FindAllDerivedClasses(ClassID(Collider), m_ColliderClassIDs, 1);
}

// Another manager (a stand-in, or one loaded later) may have attached its report objects by
// now: the scene is only taken off this manager's own.
PhysicsManager::~PhysicsManager()
{
    // Attaching sets all three reports together, so the trigger report stands for the others in
    // this test. Detaching has to happen here, in the body, because the owned report objects are
    // destroyed right after it and the scene would keep pointing at them.
    if (GetPhysicsSDK() != nullptr && m_TriggerReport != nullptr &&
        GetPhysicsScene().GetUserTriggerReport() == m_TriggerReport.get())
        DetachReportCallbacks();
}

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaFlagEditableSetting | kMetaFlagCompactVector);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaFlagEditableSetting);
    // The SDK holds these values, so they pass through locals: filled from the getters for
    // writing, and handed to the setters after reading. The order of the transfers is the stored
    // layout.
    float bounceThreshold = GetBounceThreshold();
    float sleepVelocity = GetSleepVelocity();
    float sleepAngularVelocity = GetSleepAngularVelocity();
    float maxAngularVelocity = GetMaxAngularVelocity();
    float minPenetrationForPenalty = GetMinPenetrationForPenalty();
    int32_t solverIterationCount = m_SolverIterationCount;
    transfer.Transfer(bounceThreshold, "m_BounceThreshold");
    transfer.Transfer(sleepVelocity, "m_SleepVelocity");
    transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(minPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(solverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    if constexpr (TransferFunction::IsReading())
    {
        // The SDK's setters refuse what is out of range, leaving its value.
        SetBounceThreshold(bounceThreshold);
        SetSleepVelocity(sleepVelocity);
        SetSleepAngularVelocity(sleepAngularVelocity);
        SetMaxAngularVelocity(maxAngularVelocity);
        SetMinPenetrationForPenalty(minPenetrationForPenalty);
        SetSolverIterationCount(solverIterationCount);
        // Done here as well as in AwakeAfterLoad, which returns early without an SDK; the layer
        // functions index the matrix in that case too and need all 32 words.
        ResizeLayerMatrix();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

// Exactly one word per layer: missing layers collide with every layer, extra words are dropped.
void PhysicsManager::ResizeLayerMatrix()
{
    if (m_LayerCollisionMatrix.size() == kLayerCount)
        return;
    const size_t stored = m_LayerCollisionMatrix.size();
    // The resize leaves new words unset, so the loop has to fill them. With 20 stored words, words
    // 20 to 31 become all ones; with 40, the last eight are cut and the loop does not run.
    m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    for (size_t i = stored; i < kLayerCount; ++i)
        m_LayerCollisionMatrix[i] = kAllLayers;
}

void PhysicsManager::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (GetPhysicsSDK() == nullptr)
        return;
    ResizeLayerMatrix();
    GetPhysicsScene().SetGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    // Only the manager registered in the context may write scene material 0 here; another instance
    // being loaded leaves it alone.
    if (GetManagerPtrFromContext(kPhysicsManagerSlot) == this)
        SetupDefaultMaterial();
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    PhysicsKit::Scene& scene = GetPhysicsScene();
    // Visits each unordered pair once, 528 in all, and reads only the half of the matrix with j >=
    // i. For layers 3 and 5, bit 5 of word 3 decides and bit 3 of word 5 is not looked at, so code
    // that edits the matrix must keep both halves equal.
    for (int i = 0; i < kLayerCount; ++i)
    {
        for (int j = i; j < kLayerCount; ++j)
            scene.SetGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[i] & (1u << j)) != 0);
    }
}

void PhysicsManager::Reset()
{
    Super::Reset();
    if (GetPhysicsSDK() == nullptr)
        return;
    // Gravity and the matrix change only in the members here; AwakeAfterLoad passes them on to the
    // scene. The penetration setting goes straight to the SDK.
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.resize_initialized(kLayerCount);
    std::fill(m_LayerCollisionMatrix.begin(), m_LayerCollisionMatrix.end(), kAllLayers);
    m_SolverIterationCount = 6;
    SetMinPenetrationForPenalty(kMinPenetrationForPenalty);
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    if (gravity == m_Gravity)
        return;
    // Stored before the SDK check, so the value is kept even when there is no scene to receive it.
    m_Gravity = gravity;
    if (GetPhysicsSDK() == nullptr)
        return;
    GetPhysicsScene().SetGravity(gravity);
    // A sleeping body is not simulated and would hang where it rests under the old gravity until
    // something else woke it.
    WakeDynamicActors(GetPhysicsScene());
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return Parameter(PhysicsKit::kParameterSkinWidth, kMinPenetrationWithoutSDK);
}

void PhysicsManager::SetMinPenetrationForPenalty(float value)
{
    SetParameter(PhysicsKit::kParameterSkinWidth, value);
}

float PhysicsManager::GetBounceThreshold() const
{
    // The kit keeps the threshold as a negative velocity. A setting of 2 is stored as -2 and read
    // back as 2; the fallback is passed in negated so that it also reads as 2.
    return -Parameter(PhysicsKit::kParameterBounceThreshold, -kBounceThreshold);
}

void PhysicsManager::SetBounceThreshold(float value)
{
    SetParameter(PhysicsKit::kParameterBounceThreshold, -value);
}

float PhysicsManager::GetSleepVelocity() const
{
    // The kit keeps the square: 0.15 is stored as 0.0225, and the root gives 0.15 again. The
    // angular pair below works the same way.
    return std::sqrt(Parameter(PhysicsKit::kParameterDefaultSleepLinearVelocitySquared, kSleepVelocity * kSleepVelocity));
}

void PhysicsManager::SetSleepVelocity(float value)
{
    SetParameter(PhysicsKit::kParameterDefaultSleepLinearVelocitySquared, value * value);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return std::sqrt(
        Parameter(PhysicsKit::kParameterDefaultSleepAngularVelocitySquared, kSleepAngularVelocity * kSleepAngularVelocity));
}

void PhysicsManager::SetSleepAngularVelocity(float value)
{
    SetParameter(PhysicsKit::kParameterDefaultSleepAngularVelocitySquared, value * value);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return Parameter(PhysicsKit::kParameterMaxAngularVelocity, kMaxAngularVelocity);
}

void PhysicsManager::SetMaxAngularVelocity(float value)
{
    SetParameter(PhysicsKit::kParameterMaxAngularVelocity, value);
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    // Clamped rather than refused: 0 becomes 1 and 250 becomes 100. Without an SDK the count, even
    // a loaded one, is ignored and the member keeps its value.
    if (GetPhysicsSDK() != nullptr)
        m_SolverIterationCount = ClampSolverIterations(count);
}

bool PhysicsManager::LayersInRange(int layer1, int layer2)
{
    // Callers rely on this check for both the array index and the shift, since shifting a 32-bit
    // word by 32 or more is undefined.
    if (layer1 >= 0 && layer1 < kLayerCount && layer2 >= 0 && layer2 < kLayerCount)
        return true;
    ErrorString(FormatString("layer numbers must be between 0 and %d", kLayerCount).c_str());
    return false;
}

void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!LayersInRange(layer1, layer2))
        return;
    if (GetPhysicsSDK() != nullptr)
        GetPhysicsScene().SetGroupCollisionFlag(layer1, layer2, !ignore);
    if (ignore)
    {
        // Both halves are written to keep the matrix symmetric: ignoring layers 3 and 5 clears bit
        // 5 of word 3 and bit 3 of word 5. This happens without an SDK too, so the choice is still
        // serialized.
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!LayersInRange(layer1, layer2))
        return false;
    // The scene's flag is the answer whenever there is a scene; the matrix is consulted only
    // without an SDK. Layers out of range read as not ignored.
    if (GetPhysicsSDK() == nullptr)
        return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
    return !GetPhysicsScene().GetGroupCollisionFlag(layer1, layer2);
}

void PhysicsManager::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (a.GetShape() == nullptr || b.GetShape() == nullptr)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    // Turning the ignore off passes 0, meaning no flags at all for the pair.
    GetPhysicsScene().SetShapePairFlags(*a.GetShape(), *b.GetShape(), ignore ? static_cast<uint32_t>(PhysicsKit::kShapePairIgnore) : 0u);
}

void PhysicsManager::SetupDefaultMaterial()
{
    m_DefaultMaterialCache = m_DefaultMaterial;
    if (m_DefaultMaterialCache != nullptr)
    {
        m_DefaultMaterialCache->CopyToSceneDefault();
        return;
    }
    // Without a default material both frictions become 0.6 and the remaining fields keep the
    // description's own defaults. Material 0 is rewritten in place, so its index stays valid for
    // the shapes that use it.
    PhysicsKit::MaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    GetPhysicsScene().GetMaterialFromIndex(0)->LoadFromDesc(desc);
}

void PhysicsManager::AttachReportCallbacks()
{
    // Assigning the new reports below destroys the previous ones, so the scene must let go of them
    // first. The scene has one slot for each kind of report, so the manager that attached last
    // receives them.
    DetachReportCallbacks();
    m_TriggerReport = TAMSO_NEW_OWNED(TriggerMessage, kMemPhysics)(m_TriggerRecords);
    m_ContactReport = TAMSO_NEW_OWNED(ContactMessage, kMemPhysics)(m_ContactRecords);
    m_JointBreakReport = TAMSO_NEW_OWNED(BrokenJointMessage, kMemPhysics)(m_JointBreakRecords);
    PhysicsKit::Scene& scene = GetPhysicsScene();
    scene.SetUserTriggerReport(m_TriggerReport.get());
    scene.SetUserContactReport(m_ContactReport.get());
    scene.SetUserNotify(m_JointBreakReport.get());
}

void PhysicsManager::DetachReportCallbacks()
{
    PhysicsKit::Scene& scene = GetPhysicsScene();
    scene.SetUserTriggerReport(nullptr);
    scene.SetUserContactReport(nullptr);
    scene.SetUserNotify(nullptr);
}

void PhysicsManager::AddToDepthBucket(int depth, ListNode<Rigidbody>& node)
{
    // Depth 63 is reported as well, because its bucket can also hold deeper bodies: 70 lands there
    // too, and their relative order is lost. Negative depths are not caught, so callers must pass
    // 0 or more.
    if (depth >= kDepthBucketCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthBucketCount - 1;
    }
    m_DepthBuckets[depth].PushBack(node);
}

PhysicsManager& GetPhysicsManager()
{
    // Dereferences without a check; where the manager may not exist yet, use GetPhysicsManagerPtr
    // and test the result.
    return *GetPhysicsManagerPtr();
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetManagerPtrFromContext(kPhysicsManagerSlot));
}
