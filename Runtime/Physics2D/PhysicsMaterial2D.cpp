/*
 * Holds the friction and bounciness of a 2D surface within fixed limits. The setters clamp at
 * once, while Transfer reads values as stored, so CheckConsistency applies the same clamps to
 * loaded ones.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <algorithm>

#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
constexpr float kMaximumFriction = 100000.0f;

float ClampFriction(float friction)
{
    // Values out of range move to the nearest limit: -1 becomes 0 and 250000 becomes 100000.
    return std::clamp(friction, 0.0f, kMaximumFriction);
}

float ClampBounciness(float bounciness)
{
    // 1.5 becomes 1, the restitution at which a bounce keeps its full speed.
    return std::clamp(bounciness, 0.0f, 1.0f);
}
}

PhysicsMaterial2D::PhysicsMaterial2D(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction", kMetaFlagEditableSetting);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Friction = ClampFriction(m_Friction);
    m_Bounciness = ClampBounciness(m_Bounciness);
}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = kDefaultBounciness;
}

void PhysicsMaterial2D::SetFriction(float friction)
{
    m_Friction = ClampFriction(friction);
}

void PhysicsMaterial2D::SetBounciness(float bounciness)
{
    m_Bounciness = ClampBounciness(bounciness);
}
