using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class AnimatorParameterCases
    {
        // A character with a child "Cube" and an Animator playing the probe's controller.
        internal static Animator NewAnimator(string name)
        {
            GameObject character = new GameObject(name);
            GameObject cube = new GameObject("Cube");
            cube.transform.parent = character.transform;
            Animator animator = character.AddComponent<Animator>();
            animator.runtimeAnimatorController = AnimatorProbe.NewController();
            return animator;
        }

        internal static bool Logged(string text)
        {
            return AnimatorProbe.LogText().Contains(text);
        }

        // The signed CRC-32 of the UTF-8 bytes, 0 for null and "".
        public static void Hashes(CaseTable t)
        {
            t.Equal("null", Animator.StringToHash(null), 0);
            t.Equal("empty", Animator.StringToHash(""), 0);
            t.Equal("Speed", Animator.StringToHash("Speed"), -823668238);
            t.Equal("a", Animator.StringToHash("a"), -390611389);
            t.Equal("non-ASCII e acute", Animator.StringToHash("\u00e9"), 235179326);
            t.Equal("non-ASCII CJK", Animator.StringToHash("\u65e5"), -896385350);
        }

        // Each kind by name and by ID; bools and triggers share their calls.
        public static void Kinds(CaseTable t)
        {
            Animator animator = NewAnimator("Kinds");
            int weight = Animator.StringToHash("Weight");
            animator.SetFloat("Weight", 2.5f);
            t.Exact("float by name", animator.GetFloat("Weight"), 2.5f);
            animator.SetFloat(weight, 1.5f);
            t.Exact("float by ID", animator.GetFloat(weight), 1.5f);
            animator.SetInteger("Speed", 7);
            t.Equal("int by name", animator.GetInteger("Speed"), 7);
            animator.SetInteger(Animator.StringToHash("Speed"), -3);
            t.Equal("int by ID", animator.GetInteger(Animator.StringToHash("Speed")), -3);
            animator.SetTrigger("Jump");
            t.True("trigger set", animator.GetBool("Jump"));
            animator.ResetTrigger(Animator.StringToHash("Jump"));
            t.True("trigger reset", !animator.GetBool("Jump"));
            animator.SetTrigger("Grounded");
            t.True("trigger call on a bool", animator.GetBool(Animator.StringToHash("Grounded")));
            animator.ResetTrigger("Grounded");
            t.True("reset call on a bool", !animator.GetBool("Grounded"));
            animator.SetBool("Jump", true);
            t.True("bool call on a trigger", animator.GetBool("Jump"));
            AnimatorProbe.ClearLog();
            t.Exact("float of a trigger", animator.GetFloat("Jump"), 0f);
            t.True("float of a trigger mismatches", Logged("Parameter type 'Jump' does not match."));
            t.Exact("float on the int Speed", animator.GetFloat("Speed"), 0f);
            t.Equal("vector parameters are inert", animator.GetVector("Weight"), Vector3.Zero);
            t.Equal("rotation parameters are inert", animator.GetQuaternion(weight), Quaternion.Identity);
        }

        // Warnings name the parameter or its signed hash, only while logWarnings is on.
        public static void Warnings(CaseTable t)
        {
            Animator animator = NewAnimator("Warnings");
            t.True("logWarnings default", animator.logWarnings);
            AnimatorProbe.ClearLog();
            animator.SetFloat("Speed", 2f);
            t.True("float on the int Speed", Logged("Parameter type 'Speed' does not match."));
            t.Equal("the int stays", animator.GetInteger("Speed"), 0);
            AnimatorProbe.ClearLog();
            animator.logWarnings = false;
            animator.SetFloat("Speed", 2f);
            animator.GetBool(-1);
            animator.SetFloat(12345, 1f);
            t.Text("nothing while off", AnimatorProbe.LogText(), "");
            animator.logWarnings = true;
            animator.SetFloat(12345, 1f);
            t.True("a missing ID", Logged("Parameter 'Hash 12345' does not exist."));
            t.True("GetBoolID of all bits", !animator.GetBool(-1));
            t.True("a negative ID", Logged("Parameter 'Hash -1' does not exist."));
            AnimatorProbe.ClearLog();
            animator.SetBool("%s%n", true);
            t.True("a name is not a format", Logged("Parameter '%s%n' does not exist."));

            Animator bare = new GameObject("Bare").AddComponent<Animator>();
            AnimatorProbe.ClearLog();
            t.Exact("without controller", bare.GetFloat("Weight"), 0f);
            t.True("not initialized", Logged("Animator has not been initialized."));
        }

        // A parameter a clip curve writes is read but refuses writes.
        public static void Curves(CaseTable t)
        {
            Animator animator = NewAnimator("Curves");
            AnimatorProbe.ClearLog();
            t.True("Driven by name", animator.IsParameterControlledByCurve("Driven"));
            t.True("Driven by ID", animator.IsParameterControlledByCurve(Animator.StringToHash("Driven")));
            t.True("Weight is not", !animator.IsParameterControlledByCurve("Weight"));
            t.Text("the query logs nothing", AnimatorProbe.LogText(), "");
            animator.SetFloat("Driven", 3f);
            t.True("a write is refused", Logged("Parameter 'Driven' is controlled by a curve."));
            t.Exact("the value stays", animator.GetFloat("Driven"), 0f);
        }

        // value = current + (target - current) * |dt| / (damp + |dt|).
        public static void Damping(CaseTable t)
        {
            Animator animator = NewAnimator("Damping");
            animator.SetFloat("Weight", 1f, 0.1f, 0.1f);
            t.Near("damp 0.1 over 0.1", animator.GetFloat("Weight"), 0.5f, 2);
            animator.SetFloat("Weight", 0f);
            animator.SetFloat("Weight", 1f, 0.5f, -0.1f);
            t.Near("a negative delta counts as positive", animator.GetFloat("Weight"), 0.1f / 0.6f, 2);
            animator.SetFloat("Weight", 4f, 0f, 0.1f);
            t.Exact("damp 0 sets at once", animator.GetFloat("Weight"), 4f);
        }

        // Playback drops writes silently and keeps reads.
        public static void Playback(CaseTable t)
        {
            Animator animator = NewAnimator("Playback");
            animator.SetFloat("Weight", 2f);
            animator.StartRecording(10);
            animator.Update(0.1f);
            animator.StopRecording();
            animator.StartPlayback();
            AnimatorProbe.ClearLog();
            animator.SetFloat("Weight", 5f);
            t.Text("a write during playback is silent", AnimatorProbe.LogText(), "");
            t.Exact("and dropped", animator.GetFloat("Weight"), 2f);
            animator.StopPlayback();
            animator.SetFloat("Weight", 5f);
            t.Exact("after playback writes work", animator.GetFloat("Weight"), 5f);
        }
    }
}
