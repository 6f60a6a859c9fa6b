using System;
using System.Collections;
using System.Reflection;
using System.Runtime.InteropServices;
using TamsoEngine;

namespace TamsoTests
{
    // Particle systems and their renderers from scripts: particle data, emission, values,
    // playback over the children and collision events.
    public static class ParticleSystemCases
    {
        static ParticleSystem NewSystem(string name)
        {
            GameObject gameObject = new GameObject(name);
            ParticleSystem system = gameObject.AddComponent<ParticleSystem>();
            system.enableEmission = false;
            // It played on being added: stopped and emptied, it is neither playing nor paused.
            system.Stop(false);
            system.Clear(false);
            return system;
        }

        static ParticleSystem.Particle Alive(float lifetime, float startLifetime)
        {
            ParticleSystem.Particle particle = new ParticleSystem.Particle();
            particle.lifetime = lifetime;
            particle.startLifetime = startLifetime;
            particle.size = 1f;
            return particle;
        }

        // The records cross word for word: their layouts are those of the engine's.
        public static IEnumerator Layouts(CaseTable t)
        {
            t.Equal("a particle is 84 bytes", Marshal.SizeOf(typeof(ParticleSystem.Particle)), 84);
            string[] fields = { "m_Position", "m_Velocity", "m_AnimatedVelocity", "m_AxisOfRotation", "m_Rotation", "m_AngularVelocity",
                                "m_Size", "m_Color", "m_RandomSeed", "m_Lifetime", "m_StartLifetime", "m_EmitAccumulator0",
                                "m_EmitAccumulator1" };
            int[] offsets = { 0, 12, 24, 36, 48, 52, 56, 60, 64, 68, 72, 76, 80 };
            for (int i = 0; i < fields.Length; i++)
                t.Equal("the particle's " + fields[i], (int)Marshal.OffsetOf(typeof(ParticleSystem.Particle), fields[i]), offsets[i]);
            t.Equal("a collision event is 40 bytes", Marshal.SizeOf(typeof(ParticleSystem.CollisionEvent)), 40);
            string[] eventFields = { "m_Intersection", "m_Normal", "m_Velocity", "m_ColliderInstanceID" };
            int[] eventOffsets = { 0, 12, 24, 36 };
            for (int i = 0; i < eventFields.Length; i++)
                t.Equal("the event's " + eventFields[i], (int)Marshal.OffsetOf(typeof(ParticleSystem.CollisionEvent), eventFields[i]),
                        eventOffsets[i]);

            // Every field through the engine and back.
            ParticleSystem system = NewSystem("Layout");
            ParticleSystem.Particle p = new ParticleSystem.Particle();
            p.position = new Vector3(1f, 2f, 3f);
            p.velocity = new Vector3(4f, 5f, 6f);
            p.axisOfRotation = new Vector3(7f, 8f, 9f);
            p.rotation = 10f;
            p.angularVelocity = 11f;
            p.size = 12f;
            p.color = new Color32(13, 14, 15, 16);
            p.randomSeed = 17u;
            p.lifetime = 18f;
            p.startLifetime = 19f;
            system.SetParticles(new ParticleSystem.Particle[] { p }, 1);
            ParticleSystem.Particle[] back = new ParticleSystem.Particle[1];
            system.GetParticles(back);
            ParticleSystem.Particle q = back[0];
            t.Near("position", q.position, p.position, 0f);
            t.Near("velocity", q.velocity, p.velocity, 0f);
            t.Near("axis", q.axisOfRotation, p.axisOfRotation, 0f);
            t.Near("rotation", q.rotation, 10f, 4);
            t.Equal("size", q.size, 12f);
            t.True("colour", q.color.r == 13 && q.color.g == 14 && q.color.b == 15 && q.color.a == 16);
            t.Equal("seed", q.randomSeed, 17u);
            t.Equal("lifetime", q.lifetime, 18f);
            t.Equal("start lifetime", q.startLifetime, 19f);
            TamsoEngine.Object.DestroyImmediate(system.gameObject);
            yield return null;
        }

        public static IEnumerator Particles(CaseTable t)
        {
            ParticleSystem system = NewSystem("Particles");
            ParticleSystem.Particle[] four = { Alive(1f, 1f), Alive(1f, 1f), Alive(1f, 1f), Alive(3f, 2f) };
            system.SetParticles(four, -1);
            t.Equal("-1 sets the whole array", system.particleCount, 4);
            t.Equal("the caller's lifetime is cut to the start lifetime", four[3].lifetime, 2f);
            system.SetParticles(four, four.Length + 5);
            t.Equal("a size beyond the array sets the whole array", system.particleCount, 4);

            ParticleSystem.Particle[] two = new ParticleSystem.Particle[2];
            t.Equal("a short array takes its length", system.GetParticles(two), 2);
            ParticleSystem.Particle[] six = new ParticleSystem.Particle[6];
            six[5].size = 9f;
            t.Equal("a long one takes the particle count", system.GetParticles(six), 4);
            t.Equal("and keeps the rest", six[5].size, 9f);
            t.Equal("lifetime 3 of start 2 reads 2", six[3].lifetime, 2f);
            t.Equal("GetParticles(null) is 0", system.GetParticles(null), 0);

            ParticleSystem.Particle[] dying = { Alive(-1f, 1f), Alive(1f, 1f) };
            system.SetParticles(dying, 2);
            t.Equal("a negative lifetime disappears", system.particleCount, 1);
            system.SetParticles(four, 0);
            t.Equal("size 0 removes every particle", system.particleCount, 0);
            system.SetParticles(four, 4);
            system.SetParticles(null, 3);
            t.Equal("so does a null array", system.particleCount, 0);
            TamsoEngine.Object.DestroyImmediate(system.gameObject);
            yield return null;
        }

        public static IEnumerator Emission(CaseTable t)
        {
            ParticleSystem system = NewSystem("Emitting");
            system.Emit(Alive(0f, 1f));
            t.Equal("no lifetime emits nothing", system.particleCount, 0);
            system.maxParticles = 3;
            system.Emit(5);
            t.Equal("Emit(n) stops at the limit", system.particleCount, 3);
            system.Emit(Alive(1f, 1f));
            t.Equal("a particle record passes the limit", system.particleCount, 4);
            system.Clear();
            // Reading the particles makes the system keep their axes, so the new one keeps its own.
            ParticleSystem.Particle[] one = new ParticleSystem.Particle[1];
            system.GetParticles(one);
            system.Emit(new Vector3(1f, 2f, 3f), Vector3.Zero, 0.5f, 7f, new Color32(255, 0, 0, 255));
            system.GetParticles(one);
            t.Equal("the start lifetime is the lifetime", one[0].startLifetime, 7f);
            t.Equal("the seed is 5", one[0].randomSeed, 5u);
            t.Equal("rotation 0", one[0].rotation, 0f);
            t.Near("no axis", one[0].axisOfRotation, Vector3.Zero, 0f);

            ParticleSystem.Particle p = new ParticleSystem.Particle();
            p.rotation = 90f;
            t.Near("rotation 90 reads 90", p.rotation, 90f, 4);
            p.randomSeed = 0x3F800000;
            t.Equal("the seed's bits as a float", p.randomValue, 1f);
            ParticleSystem.CollisionEvent none = new ParticleSystem.CollisionEvent();
            t.True("instance ID 0 is no collider", none.collider == null);
            TamsoEngine.Object.DestroyImmediate(system.gameObject);
            yield return null;
        }

        public static IEnumerator Values(CaseTable t)
        {
            ParticleSystem system = NewSystem("Values");
            system.startColor = new Color(2f, -1f, 0.5f, 1f);
            Color color = system.startColor;
            t.True("the start colour is clamped to bytes", color.r == 1f && color.g == 0f && color.b == 128f / 255f && color.a == 1f);
            system.simulationSpace = (ParticleSystemSimulationSpace)7;
            t.Equal("any other space is world", (int)system.simulationSpace, 1);
            system.maxParticles = -4;
            t.Equal("the limit is stored as given", system.maxParticles, -4);
            system.startRotation = 3f;
            t.Equal("start rotation", system.startRotation, 3f);
            ParticleSystemRenderer renderer = system.GetComponent<ParticleSystemRenderer>();
            t.True("the system brings its renderer", renderer != null);
            renderer.mesh = null;
            t.True("an empty mesh slot", renderer.mesh == null);
            MethodInfo toCollider = typeof(ParticleSystem).GetMethod("InstanceIDToCollider", BindingFlags.Static | BindingFlags.NonPublic);
            t.True("an object that is no collider gives null",
                   toCollider.Invoke(null, new object[] { system.GetInstanceIdentifier() }) == null);
            renderer.maxParticleSize = -1f;
            t.Equal("the renderer's values are stored as given", renderer.maxParticleSize, -1f);
            TamsoEngine.Object.DestroyImmediate(system.gameObject);
            yield return null;
        }

        public static IEnumerator Playback(CaseTable t)
        {
            ParticleSystem root = NewSystem("Root");
            GameObject plain = new GameObject("Plain");
            plain.transform.parent = root.transform;
            ParticleSystem grandchild = NewSystem("Grandchild");
            grandchild.transform.parent = plain.transform;
            ParticleSystem child = NewSystem("Child");
            child.transform.parent = root.transform;

            root.Play(true);
            t.True("the root plays", root.isPlaying);
            t.True("a direct child system plays", child.isPlaying);
            t.True("one below a plain child does not", !grandchild.isPlaying);
            root.Simulate(1f);
            t.True("a simulated system is paused", root.isPaused && !root.isPlaying);

            root.Stop(true);
            root.Clear(true);
            root.Simulate(0.1f, true, true);
            root.Stop(true);
            child.Emit(Alive(5f, 5f));
            t.True("a child's particle keeps the root alive", root.IsAlive(true));
            ParticleSystem.CollisionEvent[] events = new ParticleSystem.CollisionEvent[4];
            t.Equal("no hits for an object never hit", root.GetCollisionEvents(plain, events), 0);
            t.Equal("nor into null", root.GetCollisionEvents(plain, null), 0);
            t.True("the safe size bounds it", root.safeCollisionEventSize >= 0);

            // Time that is not finite is refused by each overload, on the root and its child.
            RenderingProbe.ClearLog();
            root.Simulate(float.PositiveInfinity);
            root.Simulate(float.PositiveInfinity, true);
            root.Simulate(float.NaN, true, false);
            t.Equal("a time that is not finite", RenderingProbe.Count("is no finite number of seconds"), 6);
            // A long simulation without restart steps its last 20000 fixed steps only, and says so once.
            ParticleSystem busy = NewSystem("Busy");
            busy.enableEmission = true;
            busy.emissionRate = 1000f;
            busy.Simulate(20000f, false, false);
            busy.Simulate(20000f, false, false);
            t.Equal("a long simulation is cut, told once", RenderingProbe.Count("are more than one call steps"), 1);
            TamsoEngine.Object.DestroyImmediate(busy.gameObject);
            TamsoEngine.Object.DestroyImmediate(root.gameObject);
            yield return null;
        }
    }
}
