#pragma once

#include <cstddef>

#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Data/SubEmitterKind.h"
#include "Runtime/Serialize/Files/PPtr.h"

class ParticleArrays;
class ParticleSystem;

// The systems that emit at a particle's birth, collision and death, two of each kind.
class SubModule : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SubModule"; }
    enum { kPerKind = 2 };

    // The references of the kind that resolve to a system; 0 for any other kind.
    int CountSubEmitters(SubEmitterKind kind) const;
    // The resolving systems of the kind in key order; returns how many (at most two).
    int GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[kPerKind]) const;
    // The birth sub-emitters of particles [first, end) of the system over a step of dt seconds:
    // each emits at a particle while the particle's age less the sub-system's start delay lies
    // within the sub-system's loop, carrying the fraction owed in the particle's accumulator.
    void UpdateBirth(ParticleSystem& system, ParticleArrays& particles, size_t first, size_t end, float dt) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(subEmitterBirth, "subEmitterBirth");
        transfer.Transfer(subEmitterBirth1, "subEmitterBirth1");
        transfer.Transfer(subEmitterCollision, "subEmitterCollision");
        transfer.Transfer(subEmitterCollision1, "subEmitterCollision1");
        transfer.Transfer(subEmitterDeath, "subEmitterDeath");
        transfer.Transfer(subEmitterDeath1, "subEmitterDeath1");
    }

    PPtr<ParticleSystem> subEmitterBirth;
    PPtr<ParticleSystem> subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision;
    PPtr<ParticleSystem> subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath;
    PPtr<ParticleSystem> subEmitterDeath1;
};
