using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Where a particle system simulates its particles.
    public enum ParticleSystemSimulationSpace
    {
        Local = 0,
        World = 1
    }

    // How a particle system renderer draws each particle.
    public enum ParticleSystemRenderMode
    {
        Billboard = 0,
        Stretch = 1,
        HorizontalBillboard = 2,
        VerticalBillboard = 3,
        Mesh = 4
    }

    // A particle system: playback with or without the particle systems among the transform's
    // descendants, emission, and the particles and collision events themselves.
    public sealed partial class ParticleSystem : Component
    {
        // One live particle as the engine stores it: 21 words, angles in radians underneath.
        [StructLayout(LayoutKind.Sequential)]
        public partial struct Particle
        {
            const float kRadiansToDegrees = 57.29578f;
            const float kDegreesToRadians = 0.017453292f;

            Vector3 m_Position;
            Vector3 m_Velocity;
            Vector3 m_AnimatedVelocity;
            Vector3 m_AxisOfRotation;
            float m_Rotation;
            float m_AngularVelocity;
            float m_Size;
            Color32 m_Color;
            uint m_RandomSeed;
            float m_Lifetime;
            float m_StartLifetime;
            float m_EmitAccumulator0;
            float m_EmitAccumulator1;

            public Vector3 position
            {
                get { return m_Position; }
                set { m_Position = value; }
            }

            public Vector3 velocity
            {
                get { return m_Velocity; }
                set { m_Velocity = value; }
            }

            public Vector3 axisOfRotation
            {
                get { return m_AxisOfRotation; }
                set { m_AxisOfRotation = value; }
            }

            // Degrees.
            public float rotation
            {
                get { return m_Rotation * kRadiansToDegrees; }
                set { m_Rotation = value * kDegreesToRadians; }
            }

            // Degrees per second.
            public float angularVelocity
            {
                get { return m_AngularVelocity * kRadiansToDegrees; }
                set { m_AngularVelocity = value * kDegreesToRadians; }
            }

            public float size
            {
                get { return m_Size; }
                set { m_Size = value; }
            }

            public Color32 color
            {
                get { return m_Color; }
                set { m_Color = value; }
            }

            public uint randomSeed
            {
                get { return m_RandomSeed; }
                set { m_RandomSeed = value; }
            }

            // The seed's 32 bits read as a float, and a float's bits stored as the seed.
            public float randomValue
            {
                get { return BitConverter.ToSingle(BitConverter.GetBytes(m_RandomSeed), 0); }
                set { m_RandomSeed = BitConverter.ToUInt32(BitConverter.GetBytes(value), 0); }
            }

            // Seconds of life left.
            public float lifetime
            {
                get { return m_Lifetime; }
                set { m_Lifetime = value; }
            }

            public float startLifetime
            {
                get { return m_StartLifetime; }
                set { m_StartLifetime = value; }
            }
        }

        // One particle's hit of a collider in the last collision pass: ten words.
        [StructLayout(LayoutKind.Sequential)]
        public partial struct CollisionEvent
        {
            Vector3 m_Intersection;
            Vector3 m_Normal;
            Vector3 m_Velocity;
            int m_ColliderInstanceID;

            public Vector3 intersection { get { return m_Intersection; } }
            public Vector3 normal { get { return m_Normal; } }
            public Vector3 velocity { get { return m_Velocity; } }
            public Collider collider { get { return InstanceIDToCollider(m_ColliderInstanceID); } }
        }

        public ParticleSystem()
        {
        }

        public void Simulate(float t)
        {
            Simulate(t, true, true);
        }

        public void Simulate(float t, bool withChildren)
        {
            Simulate(t, withChildren, true);
        }

        // Advances by t seconds (from the start with restart) and leaves the systems paused.
        public void Simulate(float t, bool withChildren, bool restart)
        {
            if (!withChildren)
            {
                Internal_Simulate(t, restart);
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                system.Internal_Simulate(t, restart);
        }

        public void Play()
        {
            Play(true);
        }

        public void Play(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Play();
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                system.Internal_Play();
        }

        public void Stop()
        {
            Stop(true);
        }

        public void Stop(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Stop();
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                system.Internal_Stop();
        }

        public void Pause()
        {
            Pause(true);
        }

        public void Pause(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Pause();
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                system.Internal_Pause();
        }

        public void Clear()
        {
            Clear(true);
        }

        public void Clear(bool withChildren)
        {
            if (!withChildren)
            {
                Internal_Clear();
                return;
            }
            foreach (ParticleSystem system in GetParticleSystems(this))
                system.Internal_Clear();
        }

        public bool IsAlive()
        {
            return IsAlive(true);
        }

        // With children: whether any system of the walk still lives; the rest are not asked.
        public bool IsAlive(bool withChildren)
        {
            if (!withChildren)
                return Internal_IsAlive();
            foreach (ParticleSystem system in GetParticleSystems(this))
            {
                if (system.Internal_IsAlive())
                    return true;
            }
            return false;
        }

        // count particles now from the shape, at most up to the particle limit.
        public void Emit(int count)
        {
            INTERNAL_CALL_Emit(this, count);
        }

        // One particle of the given values, rotation 0, random seed 5.
        public void Emit(Vector3 position, Vector3 velocity, float size, float lifetime, Color32 color)
        {
            Particle particle = new Particle();
            particle.position = position;
            particle.velocity = velocity;
            particle.lifetime = lifetime;
            particle.startLifetime = lifetime;
            particle.size = size;
            particle.rotation = 0f;
            particle.angularVelocity = 0f;
            particle.color = color;
            particle.randomSeed = 5;
            Internal_Emit(ref particle);
        }

        // The particle as given (its lifetime cut to its start lifetime); none without lifetime.
        public void Emit(Particle particle)
        {
            Internal_Emit(ref particle);
        }

        // The system, then the systems of its descendants depth first, pre-order; a child without
        // a particle system ends its branch. Null for a destroyed root.
        static ParticleSystem[] GetParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> systems = new List<ParticleSystem>();
            systems.Add(root);
            CollectChildren(root.transform, systems);
            return systems.ToArray();
        }

        static void CollectChildren(Transform parent, List<ParticleSystem> systems)
        {
            foreach (Transform child in parent)
            {
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system == null)
                    continue;
                systems.Add(system);
                CollectChildren(child, systems);
            }
        }
    }

    // The renderer of a particle system.
    public sealed partial class ParticleSystemRenderer : Renderer
    {
        public ParticleSystemRenderer()
        {
        }
    }
}
