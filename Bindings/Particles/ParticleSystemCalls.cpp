/*
 * Lets scripts emit, set and read particles, read collision events and turn an instance ID into a
 * collider. The particle calls first go through Synced, which waits for the particle jobs, so they
 * do not touch particles a job is still working on.
 */
#include "Bindings/Particles/ParticleSystemCalls.h"

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Files/PPtr.h"

ParticleSystem& Synced(ParticleSystem& system)
{
    GetParticleSystemDriver().SyncJobs();
    return system;
}

void EmitScriptParticle(ParticleSystem& system, ScriptParticle& particle)
{
    Synced(system).EmitParticle(particle);
}

void SetScriptParticles(ParticleSystem& system, const ScriptingArrayArg<ScriptParticle>& particles, int size)
{
    Synced(system);
    const size_t length = particles.size();
    // A negative size, or one past the end, takes the whole array: with 10 elements, size 4 gives
    // 4, while -1 and 25 both give 10.
    const size_t n = size >= 0 && static_cast<size_t>(size) <= length ? static_cast<size_t>(size) : length;
    system.SetParticlesCuttingRecords(particles.data(), n);
}

int GetScriptParticles(ParticleSystem& system, const ScriptingArrayArg<ScriptParticle>& particles)
{
    return static_cast<int>(Synced(system).GetParticles(particles.data(), particles.size()));
}

int GetScriptCollisionEvents(ParticleSystem& system, const ScriptingObjectArg<Tamso::GameObject>& gameObject,
                             const ScriptingArrayArg<ScriptCollisionEvent>& events)
{
    // Resolved before the array is looked at, so a missing object raises even when the array is
    // null.
    Tamso::GameObject& target = gameObject.GetOrThrow();
    if (events.IsNull())
        return 0;
    return static_cast<int>(system.GetCollisionEvents(target.GetInstanceID(), events.data(), events.size()));
}

ScriptingObjectPtr ColliderOfInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* const object = PPtr<Object>(instanceID);
    // An instance ID can name an object of another class, so the class is checked before a wrapper
    // is returned.
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Collider)))
        return nullptr;
    return ScriptingObjectResult(object);
}
