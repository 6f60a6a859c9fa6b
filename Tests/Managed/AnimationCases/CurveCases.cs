using System;
using System.Runtime.Serialization;
using TamsoEngine;

namespace TamsoTests
{
    public static class CurveCases
    {
        static AnimationCurve Keys(params float[] times)
        {
            AnimationCurve curve = new AnimationCurve();
            foreach (float time in times)
                curve.AddKey(new Keyframe(time, time * 10f));
            return curve;
        }

        // A script curve whose native curve was never made.
        static AnimationCurve WithoutNativeCurve()
        {
            return (AnimationCurve)FormatterServices.GetUninitializedObject(typeof(AnimationCurve));
        }

        public static void NewCurves(CaseTable t)
        {
            AnimationCurve curve = new AnimationCurve();
            t.Equal("no keys", curve.length, 0);
            t.Exact("evaluates to 0", curve.Evaluate(0.5f), 0f);
            t.Equal("pre-wrap mode", curve.preWrapMode, WrapMode.ClampForever);
            t.Equal("post-wrap mode", curve.postWrapMode, WrapMode.ClampForever);
            t.Equal("an empty key array", curve.keyArray.Length, 0);
            AnimationCurve built = new AnimationCurve(new Keyframe(2f, 1f), new Keyframe(0f, 3f));
            t.Equal("built from keys", built.length, 2);
            t.Exact("sorted by time", built[0].time, 0f);
            t.Exact("one key holds its value", new AnimationCurve(new Keyframe(1f, 4f)).Evaluate(7f), 4f);
        }

        public static void WrapModes(CaseTable t)
        {
            AnimationCurve curve = new AnimationCurve();
            WrapMode[] written = { (WrapMode)0, WrapMode.Once, WrapMode.Loop, WrapMode.PingPong, WrapMode.ClampForever, (WrapMode)3 };
            WrapMode[] read = { WrapMode.ClampForever, WrapMode.ClampForever, WrapMode.Loop, WrapMode.PingPong, WrapMode.ClampForever,
                                WrapMode.ClampForever };
            for (int i = 0; i < written.Length; i++)
            {
                curve.preWrapMode = written[i];
                curve.postWrapMode = written[i];
                t.Equal("pre-wrap " + (int)written[i], curve.preWrapMode, read[i]);
                t.Equal("post-wrap " + (int)written[i], curve.postWrapMode, read[i]);
            }
            AnimationCurve looped = AnimationCurve.CreateLinear(0f, 0f, 1f, 1f);
            looped.postWrapMode = WrapMode.Loop;
            t.Near("a looping curve repeats", looped.Evaluate(1.25f), 0.25f, 4);
            looped.postWrapMode = WrapMode.ClampForever;
            t.Exact("a clamped curve holds its end", looped.Evaluate(1.25f), 1f);
        }

        public static void AddingKeys(CaseTable t)
        {
            AnimationCurve curve = new AnimationCurve();
            t.Equal("the first key's index", curve.AddKey(1f, 5f), 0);
            t.Exact("in-slope 0", curve[0].inSlope, 0f);
            t.Exact("out-slope 0", curve[0].outSlope, 0f);
            t.Equal("a key at a taken time", curve.AddKey(1f, 7f), -1);
            t.Equal("leaves one key", curve.length, 1);
            t.Exact("with its value", curve[0].value, 5f);
            t.Equal("a whole key at a taken time", curve.AddKey(new Keyframe(1f, 9f)), -1);
            t.Equal("a whole key before", curve.AddKey(new Keyframe(0f, 2f, 3f, 4f)), 0);
            t.Exact("keeps its own slope", curve[0].outSlope, 4f);
        }

        public static void Smoothing(CaseTable t)
        {
            AnimationCurve curve = new AnimationCurve();
            curve.AddKey(0f, 0f);
            curve.AddKey(2f, 2f);
            t.Equal("the middle key's index", curve.AddKey(1f, 0f), 1);
            t.Exact("middle in-slope", curve[1].inSlope, 1f);
            t.Exact("middle out-slope", curve[1].outSlope, 1f);
            t.Exact("first key re-smoothed", curve[0].outSlope, 0f);
            t.Exact("last key re-smoothed", curve[2].inSlope, 2f);
            curve.SmoothTangents(1, 1f);
            t.Exact("weight 1 takes the left secant", curve[1].outSlope, 0f);
            curve.SmoothTangents(1, -1f);
            t.Exact("weight -1 takes the right secant", curve[1].outSlope, 2f);
            AnimationCurve close = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(0.000001f, 5f), new Keyframe(1f, 7f));
            close.SmoothTangents(1, 1f);
            t.Exact("a left neighbour closer than 1e-5 counts as slope 0", close[1].inSlope, 0f);
        }

        public static void MovingKeys(CaseTable t)
        {
            AnimationCurve curve = Keys(0f, 1f, 2f);
            t.Equal("close to the last key", curve.MoveKey(1, new Keyframe(1.999995f, 8f, 1f, 2f)), 1);
            t.Exact("goes back to its time", curve[1].time, 1f);
            t.Exact("with the new value", curve[1].value, 8f);
            t.Exact("and slopes", curve[1].outSlope, 2f);
            curve = Keys(0f, 1f, 2f);
            t.Equal("beyond the last key", curve.MoveKey(1, new Keyframe(2.000001f, 8f)), 2);
            t.Exact("becomes the last key", curve[2].time, 2.000001f);
            curve = Keys(0f, 1f, 2f);
            t.Equal("onto the first key", curve.MoveKey(1, new Keyframe(0f, 8f)), 1);
            t.Exact("is put back at its time", curve[1].time, 1f);
            t.Equal("is not lost", curve.length, 3);
            curve = Keys(0f, 1f, 2f);
            t.Equal("inside, far from the keys", curve.MoveKey(0, new Keyframe(1.5f, 8f)), 1);
            t.Exact("takes its new time", curve[1].time, 1.5f);
        }

        public static void IndexChecks(CaseTable t)
        {
            AnimationCurve empty = WithoutNativeCurve();
            t.Raises<IndexOutOfRangeException>("a negative index before the missing curve", () => empty.RemoveKey(-1));
            t.Raises<NullReferenceException>("then the missing curve", () => empty.RemoveKey(0));
            t.Raises<NullReferenceException>("evaluating without a curve", () => empty.Evaluate(0f));
            AnimationCurve curve = Keys(0f, 1f);
            t.Raises<IndexOutOfRangeException>("RemoveKey past the keys", () => curve.RemoveKey(2));
            t.Raises<IndexOutOfRangeException>("the indexer past the keys", () => { Keyframe key = curve[2]; });
            t.Raises<IndexOutOfRangeException>("MoveKey below 0", () => curve.MoveKey(-1, new Keyframe(0f, 0f)));
            t.Raises<IndexOutOfRangeException>("SmoothTangents past the keys", () => curve.SmoothTangents(2, 0f));
            curve.RemoveKey(0);
            t.Equal("RemoveKey erases the key", curve.length, 1);
            t.Exact("the other stays", curve[0].time, 1f);
        }

        public static void SettingKeys(CaseTable t)
        {
            AnimationCurve curve = new AnimationCurve();
            curve.SetKeys(new[] { new Keyframe(3f, 30f), new Keyframe(1f, 10f), new Keyframe(2f, 20f) });
            Keyframe[] keys = curve.GetKeys();
            t.Equal("three keys", keys.Length, 3);
            for (int i = 0; i < keys.Length; i++)
            {
                t.Exact("key " + i + " time", keys[i].time, i + 1f);
                t.Exact("key " + i + " value", keys[i].value, (i + 1) * 10f);
            }
            keys[0].value = 99f;
            t.Exact("GetKeys gives a copy", curve[0].value, 10f);
            curve.keyArray = new[] { new Keyframe(5f, 1f) };
            t.Equal("keyArray writes through SetKeys", curve.length, 1);
            curve.SetKeys(null);
            t.Equal("null leaves no keys", curve.length, 0);
        }

        public static void Factories(CaseTable t)
        {
            AnimationCurve linear = AnimationCurve.CreateLinear(0f, 0f, 2f, 4f);
            t.Exact("linear in the middle", linear.Evaluate(1f), 2f);
            t.Exact("linear start slope", linear[0].outSlope, 2f);
            t.Exact("linear end slope", linear[1].inSlope, 2f);
            AnimationCurve smooth = AnimationCurve.CreateSmoothStep(0f, 0f, 1f, 1f);
            t.Exact("smooth step in the middle", smooth.Evaluate(0.5f), 0.5f);
            t.Exact("smooth step starts flat", smooth[0].outSlope, 0f);
            t.Exact("smooth step ends flat", smooth[1].inSlope, 0f);
            t.True("a new native curve each time", !ReferenceEquals(AnimationCurve.CreateLinear(0f, 0f, 1f, 1f), linear));
        }

        public static void Keyframes(CaseTable t)
        {
            Keyframe key = new Keyframe(1f, 2f);
            t.Exact("slopes start at 0", key.inSlope + key.outSlope, 0f);
            key = new Keyframe(1f, 2f, 3f, 4f);
            t.Exact("time", key.time, 1f);
            t.Exact("value", key.value, 2f);
            t.Exact("in-slope", key.inSlope, 3f);
            t.Exact("out-slope", key.outSlope, 4f);
            key.keyFlags = 5;
            t.Equal("keyFlags reads 0", key.keyFlags, 0);
            t.Equal("four floats", System.Runtime.InteropServices.Marshal.SizeOf(typeof(Keyframe)), 16);
        }
    }
}
