/*
 * Keeps the global 2D physics settings and passes gravity on to the Box2D world. Loading writes
 * the stored values straight into the members; AwakeAfterLoad then completes the layer matrix and
 * sends the gravity to the world, and CheckConsistency raises iteration counts below 1. The
 * iteration setters keep the same limit. The layer matrix holds a pair of layers twice, once in
 * either layer's word, and IgnoreLayerCollision writes both together.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr Vector2f kDefaultGravity(0.0f, -9.81f);
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

int AtLeastOneIteration(int iterations)
{
    return iterations < 2 ? 1 : iterations;
}

bool LayersInRange(int layer1, int layer2)
{
    // Valid layers are 0 to 31, because each number serves both as a word index and as a shift
    // count in a 32-bit word.
    if (layer1 >= 0 && layer1 < Physics2DSettings::kLayerCount && layer2 >= 0 && layer2 < Physics2DSettings::kLayerCount)
        return true;
    LogStringToConsole(FormatString("layer numbers must be between 0 and %d", Physics2DSettings::kLayerCount).c_str(), 0,
                       __FILE__, __LINE__, kError);
    return false;
}
}

Physics2DSettings::Physics2DSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Gravity(kDefaultGravity), m_LayerCollisionMatrix(kLayerCount, kAllLayers, kMemPhysics)
{
}

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaFlagCompactVector);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaFlagHidden);
    // Stored data may hold fewer or more than 32 words, while the layer methods index the matrix
    // without looking at its size.
    if constexpr (TransferFunction::IsReading())
        ResizeLayerMatrix();
}

IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

void Physics2DSettings::ResizeLayerMatrix()
{
    if (m_LayerCollisionMatrix.size() == kLayerCount)
        return;
    // Taken before the resize, which leaves new words without a value: with 20 stored words, words
    // 20 to 31 are then set to all layers.
    const size_t stored = std::min<size_t>(m_LayerCollisionMatrix.size(), kLayerCount);
    m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    for (size_t i = stored; i < kLayerCount; ++i)
        m_LayerCollisionMatrix[i] = kAllLayers;
}

void Physics2DSettings::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    ResizeLayerMatrix();
    // Transfer fills m_Gravity without telling the world, so the value goes through its own setter
    // here.
    SetGravity(m_Gravity);
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_VelocityIterations = AtLeastOneIteration(m_VelocityIterations);
    m_PositionIterations = AtLeastOneIteration(m_PositionIterations);
    ResizeLayerMatrix();
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = kDefaultGravity;
    m_VelocityIterations = kDefaultVelocityIterations;
    m_PositionIterations = kDefaultPositionIterations;
    ResizeLayerMatrix();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    m_Gravity = gravity;
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(gravity.x, gravity.y));
    // Box2D does not integrate sleeping bodies, so they would hang still under a new gravity
    // unless woken below. Zero gravity gives them nothing to start moving for, and they stay
    // asleep.
    if (gravity.x == 0.0f && gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f && !body->IsAwake())
            body->SetAwake(true);
    }
}

void Physics2DSettings::SetVelocityIterations(int iterations)
{
    if (iterations != m_VelocityIterations)
        m_VelocityIterations = AtLeastOneIteration(iterations);
}

void Physics2DSettings::SetPositionIterations(int iterations)
{
    if (iterations != m_PositionIterations)
        m_PositionIterations = AtLeastOneIteration(iterations);
}

void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!LayersInRange(layer1, layer2))
        return;
    if (ignore)
    {
        // Ignoring layers 3 and 5 clears bit 5 of word 3 and bit 3 of word 5, so the getter
        // answers the same for either order of arguments.
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!LayersInRange(layer1, layer2))
        return false;
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetManagerPtrFromContext(kPhysics2DSettingsSlot));
}

// Requires loaded settings, as it returns a reference; GetPhysics2DSettingsPtr serves callers that
// can do without them.
Physics2DSettings& GetPhysics2DSettings()
{
    return *static_cast<Physics2DSettings*>(GetManagerFromContext(kPhysics2DSettingsSlot));
}
