using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // What a handler changes, while the camera culls and draws them, of renderers whose drawing the
    // engine builds from code: a text mesh laid out again into its own mesh (of which its renderer
    // keeps a scaled copy), particles cleared and emitted anew with another way of drawing them (a
    // particle system's renderer rebuilding its mesh cache, a legacy renderer stretching). The
    // frames after it must show the change and draw.
    public static class DrawnChanges
    {
        public static readonly Act[] Acts = { Act.ChangeTextAhead, Act.ChangeParticlesAhead, Act.ChangeLegacyParticlesAhead };

        const string NewText = "LABYRINTH";
        const int Emitted = 20;

        static TextMesh text;
        static ParticleSystem particles;
        static ParticleEmitter emitter;

        public static bool IsChange(Act act)
        {
            return Array.IndexOf(Acts, act) >= 0;
        }

        // The drawn objects of the acts, all before the camera: a text mesh scaled unevenly, a
        // particle system and a legacy emitter with renderers of their own.
        public static void Dress(Stage stage)
        {
            GameObject textObject = stage.NewObject("Text", new Vector3(0f, 1.5f, 0f));
            textObject.transform.localScale = new Vector3(0.2f, 0.4f, 1f);
            MeshRenderer textRenderer = textObject.AddComponent<MeshRenderer>();
            text = textObject.AddComponent<TextMesh>();
            text.text = "MAZE";
            textRenderer.sharedMaterial = text.font.material;

            GameObject sparks = (GameObject)Object.CloneObject(Prefabs.Sparks, new Vector3(0f, -1.5f, 0f), new Quaternion(0f, 0f, 0f, 1f));
            stage.made.Add(sparks);
            sparks.AddComponent<ParticleSystemRenderer>().sharedMaterial = Senders.Material();
            particles = sparks.GetComponent<ParticleSystem>();

            GameObject drops = (GameObject)Object.CloneObject(Prefabs.Drops, new Vector3(0f, 1.5f, 0f), new Quaternion(0f, 0f, 0f, 1f));
            stage.made.Add(drops);
            drops.AddComponent<ParticleRenderer>().sharedMaterial = Senders.Material();
            emitter = drops.GetComponent<ParticleEmitter>();
        }

        public static void Perform(Act act)
        {
            switch (act)
            {
            case Act.ChangeTextAhead:
                text.text = NewText;
                text.characterSize = 2f;
                break;
            case Act.ChangeParticlesAhead:
            {
                ParticleSystemRenderer renderer = particles.GetComponent<ParticleSystemRenderer>();
                renderer.renderMode = ParticleSystemRenderMode.Mesh;
                renderer.mesh = Senders.Quad();
                particles.Clear();
                particles.Emit(Emitted);
                break;
            }
            case Act.ChangeLegacyParticlesAhead:
                emitter.GetComponent<ParticleRenderer>().particleRenderMode = ParticleRenderMode.Stretch;
                emitter.ClearParticles();
                emitter.Emit(Emitted);
                break;
            }
        }

        public static void Check(CaseTable t, string name, Act act)
        {
            switch (act)
            {
            case Act.ChangeTextAhead:
                t.Text(name + ": the text", text.text, NewText);
                t.True(name + ": the size", text.characterSize == 2f);
                break;
            case Act.ChangeParticlesAhead:
                t.True(name + ": drawn as meshes",
                       particles.GetComponent<ParticleSystemRenderer>().renderMode == ParticleSystemRenderMode.Mesh);
                t.True(name + ": particles emitted", particles.particleCount >= Emitted);
                break;
            case Act.ChangeLegacyParticlesAhead:
                t.True(name + ": stretched", emitter.GetComponent<ParticleRenderer>().particleRenderMode == ParticleRenderMode.Stretch);
                t.True(name + ": particles emitted", emitter.particleCount >= Emitted);
                break;
            }
        }
    }
}
