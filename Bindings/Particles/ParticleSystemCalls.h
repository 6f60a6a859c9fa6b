#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Particles/Data/ParticleRecords.h"

class ParticleSystem;
namespace Tamso
{
class GameObject;
}

// The bodies of the particle system internal calls that are more than a forward.

// The system after the frame's particle jobs are done.
ParticleSystem& Synced(ParticleSystem& system);

void EmitScriptParticle(ParticleSystem& system, ScriptParticle& particle);
void SetScriptParticles(ParticleSystem& system, const ScriptingArrayArg<ScriptParticle>& particles, int size);
int GetScriptParticles(ParticleSystem& system, const ScriptingArrayArg<ScriptParticle>& particles);
// No wait for the jobs: the events are those of the last finished pass. A null or dead game
// object raises NullReferenceException; a null array gives 0.
int GetScriptCollisionEvents(ParticleSystem& system, const ScriptingObjectArg<Tamso::GameObject>& gameObject,
                             const ScriptingArrayArg<ScriptCollisionEvent>& events);
// The wrapper of the collider of that instance ID; null for 0, for a missing object and for an
// object that is no collider.
ScriptingObjectPtr ColliderOfInstanceID(int instanceID);
