#pragma once

// When a sub-emitter fires: at a particle's birth, at its collision, or at its death.
enum SubEmitterKind : int
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2
};

inline constexpr int kSubEmitterKindCount = 3;
