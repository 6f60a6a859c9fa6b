using System;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class LegacyAnimationCases
    {
        const string kNotFound = "The animation state {0} could not be played because it couldn't be found!\nPlease attach an "
                                 + "animation clip with the name '{0}' or call this function only for existing animations.";

        // A clip of the name moving x from 0 to 1 over the length in seconds.
        static AnimationClip Clip(string name, float length)
        {
            AnimationClip clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, length, 1f));
            return clip;
        }

        static void Within(CaseTable t, string name, float actual, float expected, float tolerance)
        {
            t.True(name + " (" + actual + ")", Math.Abs(actual - expected) <= tolerance);
        }

        static Animation Animated(params string[] clipNames)
        {
            Animation animation = new GameObject("Animated").AddComponent<Animation>();
            foreach (string name in clipNames)
                animation.AddClip(Clip(name, 2f), name);
            return animation;
        }

        public static void Playing(CaseTable t)
        {
            Animation animation = Animated("Walk");
            AnimationProbe.ClearLog();
            t.True("a missing name is not played", !animation.Play("Run"));
            t.True("and logged", AnimationProbe.LogText().Contains(string.Format(kNotFound, "Run")));
            AnimationProbe.ClearLog();
            t.True("no default clip", !animation.Play());
            t.Text("says nothing", AnimationProbe.LogText(), "");
            animation.clip = Clip("Elsewhere", 1f);
            t.True("a default clip outside the list", !animation.Play());
            t.True("is logged", AnimationProbe.LogText().Contains("Default clip could not be found in attached animations list."));
            t.True("a state of the name", animation.Play("Walk"));
            t.True("plays", animation.isPlaying && animation.IsPlaying("Walk") && animation["Walk"].enabled);
            t.Exact("at once at full weight", animation["Walk"].weight, 1f);
            AnimationProbe.Frame(2);
            t.Near("and advances", animation["Walk"].time, 0.5f, 16);
            animation.Rewind("Walk");
            t.Exact("Rewind by name", animation["Walk"].time, 0f);
            animation["Walk"].time = 1f;
            animation.Sample();
            t.Near("Sample applies the states now", animation.transform.localPosition.x, 0.5f, 16);
            animation.Rewind();
            t.Exact("Rewind all", animation["Walk"].time, 0f);
            animation.Stop("Walk");
            t.True("stops by name", !animation.IsPlaying("Walk"));
            animation.clip = animation["Walk"].clip;
            t.True("the default clip", animation.clip == animation["Walk"].clip);
            t.True("plays by default", animation.Play(PlayMode.StopAll));
            animation.Stop();
            t.True("stops all", !animation.isPlaying);
            animation.playAutomatically = false;
            t.True("playAutomatically", !animation.playAutomatically);
            animation.wrapMode = WrapMode.Loop;
            t.Equal("wrapMode reaches the states", animation["Walk"].wrapMode, WrapMode.Loop);
            animation.animatePhysics = true;
            t.True("animatePhysics", animation.animatePhysics);
        }

        public static void Fading(CaseTable t)
        {
            Animation animation = Animated("Walk", "Run");
            animation.Play("Walk");
            animation.CrossFade("Run");
            t.True("the target plays", animation["Run"].enabled);
            AnimationProbe.Frame(10);
            Within(t, "fades in over 0.3 s", animation["Run"].weight, 1f / 3f, 0.002f);
            Within(t, "the other fades out", animation["Walk"].weight, 2f / 3f, 0.002f);
            Animation blended = Animated("Walk", "Wave");
            blended.Play("Walk");
            blended.Blend("Wave");
            AnimationProbe.Frame(10);
            Within(t, "Blend targets 1 over 0.3 s", blended["Wave"].weight, 1f / 3f, 0.002f);
            t.Exact("and leaves the others", blended["Walk"].weight, 1f);
            AnimationProbe.ClearLog();
            animation.CrossFade("Missing");
            t.True("a missing name is logged", AnimationProbe.LogText().Contains(string.Format(kNotFound, "Missing")));
        }

        static string Names(Animation animation)
        {
            List<string> names = new List<string>();
            foreach (AnimationState state in animation)
                names.Add(state.name);
            return string.Join(",", names.ToArray());
        }

        public static void Queueing(CaseTable t)
        {
            Animation animation = Animated("Walk");
            t.True("Play queued", animation.Play("Walk", AnimationPlayMode.Queue));
            t.Text("makes a clone", Names(animation), "Walk,Walk - Queued Clone");
            AnimationProbe.Frame(10);
            t.True("that plays as its source", animation.IsPlaying("Walk"));
            t.True("not the source itself", !animation["Walk"].enabled);
            Animation waiting = Animated("Walk", "Run");
            waiting.Play("Walk");
            AnimationState queued = waiting.PlayQueued("Run");
            AnimationProbe.Frame(10);
            t.True("PlayQueued waits behind the others", !queued.enabled);
            t.True("a missing name queues nothing", waiting.CrossFadeQueued("Missing") == null);
        }

        public static void Culling(CaseTable t)
        {
            Animation animation = Animated("Walk");
            animation.cullingType = AnimationCullingType.BasedOnClipBounds;
            t.Equal("2 reads back 1", animation.cullingType, AnimationCullingType.BasedOnRenderers);
            animation.cullingType = AnimationCullingType.BasedOnUserBounds;
            t.Equal("3 reads back 1", animation.cullingType, AnimationCullingType.BasedOnRenderers);
            animation.animateOnlyIfVisible = false;
            t.Equal("not only if visible", animation.cullingType, AnimationCullingType.AlwaysAnimate);
            animation.animateOnlyIfVisible = true;
            t.Equal("only if visible", animation.cullingType, AnimationCullingType.BasedOnRenderers);
            t.True("reads back", animation.animateOnlyIfVisible);
            animation.localBounds = new Bounds(new Vector3(1f, 1f, 1f), new Vector3(1f, 1f, 1f));
            t.Exact("no bounds of its own", animation.localBounds, new Bounds(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 0f)));
        }

        public static void StateAccess(CaseTable t)
        {
            Animation animation = Animated("A", "B", "C");
            t.Text("enumeration in index order", Names(animation), "A,B,C");
            t.True("by index", animation.GetStateAtIndex(1) == animation["B"]);
            t.True("one script object per state", ReferenceEquals(animation["A"], animation.GetState("A")));
            t.Raises<TamsoException>("index -1", "Animation State out of bounds!", () => animation.GetStateAtIndex(-1));
            t.Raises<TamsoException>("index count", "Animation State out of bounds!", () => animation.GetStateAtIndex(3));
            System.Collections.IEnumerator states = animation.GetEnumerator();
            t.Raises<TamsoException>("Current before MoveNext", "Animation State out of bounds!", () => { object o = states.Current; });
            while (states.MoveNext())
            {
            }
            t.Raises<TamsoException>("Current after the end", "Animation State out of bounds!", () => { object o = states.Current; });
            states.Reset();
            t.True("Reset starts again", states.MoveNext() && (AnimationState)states.Current == animation["A"]);
            t.True("no state of a missing name", animation["D"] == null);
            t.True("the clip of a state's name", animation.FindClipByStateName("B") == animation["B"].clip);
            AnimationState removed = animation["B"];
            animation.RemoveClip("B");
            t.Text("RemoveClip by name deletes its state", Names(animation), "A,C");
            t.True("whose script object goes dead", !removed);
            t.Raises<NullReferenceException>("and raises", () => { float w = removed.weight; });
            animation.RemoveClip(animation["C"].clip);
            t.Text("RemoveClip by clip", Names(animation), "A");
        }

        public static void Counting(CaseTable t)
        {
            Animation animation = new GameObject("Counted").AddComponent<Animation>();
            AnimationClip kept = Clip("Kept", 1f);
            AnimationClip gone = Clip("Gone", 1f);
            animation.AddClip(kept, "Kept");
            animation.AddClip(gone, "Gone");
            Object.DestroyImmediate(gone);
            t.Equal("the clip list counts a missing clip", animation.GetClipCount(), 2);
            t.Equal("no state for it", animation.GetStateCount(), 1);
            animation.AddClip(kept, "Part", 0, 30, true);
            t.Equal("a part under a new name", animation.GetClipCount(), 3);
            t.True("has its own clip", animation["Part"].clip != kept);
        }

        public static void StateValues(CaseTable t)
        {
            AnimationState state = Animated("Walk")["Walk"];
            t.Exact("length", state.length, 2f);
            state.normalizedTime = 0.5f;
            t.Exact("normalizedTime sets the time", state.time, 1f);
            t.Exact("and reads it back", state.normalizedTime, 0.5f);
            state.normalizedSpeed = 2f;
            t.Exact("normalizedSpeed sets the speed", state.speed, 4f);
            t.Exact("and reads it back", state.normalizedSpeed, 2f);
            state.weight = 1.5f;
            t.Exact("weight is not clamped", state.weight, 1.5f);
            state.layer = 3;
            t.Equal("layer", state.layer, 3);
            state.blendMode = AnimationBlendMode.Additive;
            t.Equal("blendMode", state.blendMode, AnimationBlendMode.Additive);
            state.name = "Stroll";
            t.Text("name", state.name, "Stroll");
            state.enabled = true;
            t.True("enabled", state.enabled);
            state.time = 0.25f;
            t.Exact("time", state.time, 0.25f);
        }

        public static void MixingTransforms(CaseTable t)
        {
            Animation animation = Animated("Walk");
            AnimationState state = animation["Walk"];
            Transform arm = new GameObject("Arm").transform;
            AnimationProbe.ClearLog();
            state.RemoveMixingTransform(arm);
            t.True("removing one never added is logged", AnimationProbe.LogText().Contains(
                "RemoveMixingTransform couldn't find transform 'Arm' in a list of mixing transforms. You can only remove transforms that have been added through AddMixingTransform"));
            state.AddMixingTransform(arm);
            AnimationProbe.ClearLog();
            state.RemoveMixingTransform(arm);
            t.Text("one added goes quietly", AnimationProbe.LogText(), "");
            t.Raises<NullReferenceException>("a missing transform", () => state.AddMixingTransform(null));
        }
    }
}
