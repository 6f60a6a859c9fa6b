using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The legacy particle emitter, animator and renderer of scripts.
    public static class LegacyParticleCases
    {
        static ParticleEmitter NewEmitter(string name)
        {
            GameObject gameObject = new GameObject(name);
            ParticleEmitter emitter = (ParticleEmitter)gameObject.AddComponent("EllipsoidParticleEmitter");
            emitter.emit = false;
            return emitter;
        }

        static Particle WithEnergy(float energy)
        {
            Particle particle = new Particle();
            particle.energy = energy;
            particle.startEnergy = energy;
            particle.size = 1f;
            return particle;
        }

        public static IEnumerator Emitters(CaseTable t)
        {
            ParticleEmitter emitter = NewEmitter("Emitter");
            t.True("an ellipsoid emitter is a particle emitter", emitter != null);
            emitter.minEmission = 2.9f;
            emitter.maxEmission = 2.9f;
            emitter.Emit();
            t.Equal("a rate of 2.9 emits 2", emitter.particleCount, 2);
            emitter.ClearParticles();
            t.Equal("cleared", emitter.particleCount, 0);

            emitter.Emit(new Vector3(1f, 2f, 3f), Vector3.Zero, 0.5f, 4f, new Color(2f, -1f, 0.5f, 1f), 90f, 0f);
            Particle[] particles = emitter.particles;
            t.Equal("one particle", particles.Length, 1);
            t.Equal("red clamps to 1", particles[0].color.r, 1f);
            t.Equal("green clamps to 0", particles[0].color.g, 0f);
            t.Equal("blue 0.5 becomes 128/255", particles[0].color.b, 128f / 255f);
            t.Near("the rotation reads back in degrees", particles[0].rotation, 90f, 4);
            t.Equal("the start energy is the energy", particles[0].startEnergy, 4f);
            t.Near("at the position given", particles[0].position, new Vector3(1f, 2f, 3f), 0f);

            Particle[] three = { WithEnergy(1f), WithEnergy(0f), WithEnergy(2f) };
            emitter.particles = three;
            t.Equal("a particle without energy is dropped", emitter.particleCount, 2);
            emitter.particles = null;
            t.Equal("null removes every particle", emitter.particleCount, 0);

            emitter.minSize = -1f;
            t.Equal("minSize stores at least 0", emitter.minSize, 0f);
            emitter.rndAngularVelocity = -3f;
            t.Equal("so does rndAngularVelocity", emitter.rndAngularVelocity, 0f);
            emitter.angularVelocity = -30f;
            t.Equal("angularVelocity stores what it is given", emitter.angularVelocity, -30f);
            emitter.emitterVelocityScale = -2f;
            t.Equal("emitterVelocityScale too", emitter.emitterVelocityScale, -2f);
            emitter.localVelocity = new Vector3(0f, 1f, 0f);
            t.Near("localVelocity", emitter.localVelocity, new Vector3(0f, 1f, 0f), 0f);
            emitter.enabled = false;
            t.True("disabled", !emitter.enabled);

            Particle none = new Particle();
            t.True("a default particle is all zero", none.energy == 0f && none.size == 0f && none.rotation == 0f &&
                                                     none.position == Vector3.Zero && none.color.a == 0f);

            ParticleEmitter gone = null;
            t.Raises<NullReferenceException>("a null emitter", () => gone.Emit(1));
            TamsoEngine.Object.DestroyImmediate(emitter.gameObject);
            yield return null;
        }

        public static IEnumerator Animators(CaseTable t)
        {
            GameObject gameObject = new GameObject("Animated");
            ParticleAnimator animator = gameObject.AddComponent<ParticleAnimator>();
            Color[] keys = animator.colorAnimation;
            t.Equal("five keys", keys.Length, 5);
            float[] alphas = { 10f / 255f, 180f / 255f, 1f, 180f / 255f, 10f / 255f };
            for (int i = 0; i < 5; i++)
            {
                t.Equal("key " + i + " is white", keys[i].r, 1f);
                t.Equal("key " + i + " alpha", keys[i].a, alphas[i]);
            }
            Color red = new Color(1f, 0f, 0f, 1f);
            Color[] four = { red, red, red, red };
            t.Raises<TamsoException>("four keys are refused", " Array needs to contain exactly 5 Colors for colorAnimation.",
                                     () => animator.colorAnimation = four);
            t.Equal("and the keys stay", animator.colorAnimation[0].a, 10f / 255f);
            t.Raises<NullReferenceException>("null keys", () => animator.colorAnimation = null);
            animator.damping = 3f;
            t.Equal("damping from scripts is not clamped", animator.damping, 3f);
            animator.autodestruct = true;
            t.True("autodestruct", animator.autodestruct);
            animator.force = new Vector3(0f, -1f, 0f);
            t.Near("force", animator.force, new Vector3(0f, -1f, 0f), 0f);
            TamsoEngine.Object.DestroyImmediate(gameObject);
            yield return null;
        }

        public static IEnumerator Renderers(CaseTable t)
        {
            GameObject gameObject = new GameObject("Drawn");
            ParticleRenderer renderer = gameObject.AddComponent<ParticleRenderer>();
            t.Equal("no tiles for 1 x 1", renderer.uvTiles.Length, 0);
            renderer.uvAnimationXTile = 0;
            t.Equal("0 tiles store 1", renderer.uvAnimationXTile, 1);
            renderer.uvAnimationXTile = 2;
            renderer.uvAnimationYTile = 2;
            Rect[] tiles = renderer.uvTiles;
            t.Equal("2 x 2 gives four tiles", tiles.Length, 4);
            t.True("the first is the top left", tiles[0].x == 0f && tiles[0].y == 0.5f && tiles[0].width == 0.5f && tiles[0].height == 0.5f);
            t.Equal("the second name reads the x tiles", renderer.uvAnimationTilesX, 2);
            renderer.uvAnimationCycles = -1f;
            t.Equal("cycles store at least 0", renderer.uvAnimationCycles, 0f);
            renderer.particleRenderMode = ParticleRenderMode.SortedBillboard;
            t.Equal("the render mode", renderer.particleRenderMode, ParticleRenderMode.SortedBillboard);
            t.Raises<NullReferenceException>("null tiles", () => renderer.uvTiles = null);
            t.Equal("keep the tiles", renderer.uvTiles.Length, 4);
            TamsoEngine.Object.DestroyImmediate(gameObject);
            yield return null;
        }
    }
}
