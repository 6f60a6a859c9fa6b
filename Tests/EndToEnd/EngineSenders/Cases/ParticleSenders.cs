using System;
using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The collision messages of particles: a particle system A (two actors) or a legacy emitter
    // drops particles onto the box B (the third); each hit tells both. What a handler destroys goes
    // at once and the messages after it reach only what is left.
    public static class ParticleSenders
    {
        static Action<Stage> Dropping(Func<GameObject> prefab, Type sender)
        {
            return stage => {
                GameObject a = (GameObject)Object.CloneObject(prefab(), new Vector3(0f, 1.5f, 0f), new Quaternion(0f, 0f, 0f, 1f));
                stage.made.Add(a);
                GameObject b = stage.NewBox("B", new Vector3(0f, 0f, 0f), false, false);
                stage.Receivers<ParticleCollisionActor>(a, b);
                stage.sender = a.GetComponent(sender);
                stage.settleFrames = 0;
            };
        }

        public static IEnumerator ParticleSystem(CaseTable t)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, "OnParticleCollision", Policy.AtOnce,
                                                             Dropping(() => Prefabs.Sparks, typeof(ParticleSystem))));
        }

        public static IEnumerator LegacyEmitter(CaseTable t)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, "OnParticleCollision (legacy)", Policy.AtOnce,
                                                             Dropping(() => Prefabs.Drops, typeof(ParticleEmitter))));
        }
    }
}
