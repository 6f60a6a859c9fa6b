using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // A script class no script asset stands for.
    public class UnlistedScript : MonoBehaviour
    {
        public float speed;
    }

    public static class ClipCases
    {
        public static void NewClips(CaseTable t)
        {
            AnimationClip clip = new AnimationClip();
            t.Exact("length", clip.length, 0f);
            t.Exact("startTime", clip.startTime, 0f);
            t.Exact("stopTime", clip.stopTime, 0f);
            t.Exact("frameRate", clip.frameRate, 60f);
            t.Equal("wrapMode", clip.wrapMode, WrapMode.Default);
            t.Exact("no bounds", clip.localBounds, new Bounds(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 0f)));
            clip.frameRate = -3f;
            t.Exact("the frame rate is stored unchecked", clip.frameRate, -3f);
            clip.wrapMode = (WrapMode)77;
            t.Equal("so is the wrap mode", (int)clip.wrapMode, 77);
            Bounds bounds = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f));
            clip.localBounds = bounds;
            t.Exact("bounds", clip.localBounds, bounds);
        }

        public static void Ranges(CaseTable t)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(1f, 0f, 3f, 1f));
            t.Exact("startTime", clip.startTime, 1f);
            t.Exact("stopTime", clip.stopTime, 3f);
            t.Exact("length is the stop time", clip.length, 3f);
            clip.SetCurve("Child", typeof(Animation), "m_Speed", AnimationCurve.CreateLinear(0.5f, 0f, 5f, 1f));
            t.Exact("a second curve widens the range", clip.length, 5f);
            clip.SetCurve("Child", typeof(Animation), "m_Speed", null);
            t.Exact("a null curve removes it", clip.length, 3f);
            clip.ClearCurves();
            t.Exact("no curves", clip.stopTime, 1f);
            clip.EnsureQuaternionContinuity();
            AnimationClip gone = new AnimationClip();
            Object.DestroyImmediate(gone);
            t.Raises<NullReferenceException>("a destroyed clip", () => { float f = gone.length; });
        }

        public static void SettingCurves(CaseTable t)
        {
            AnimationClip clip = new AnimationClip();
            AnimationCurve curve = AnimationCurve.CreateLinear(0f, 0f, 2f, 1f);
            t.Raises<NullReferenceException>("a null type", "(null)", () => clip.SetCurve("", null, "m_Speed", curve));
            AnimationProbe.ClearLog();
            clip.SetCurve("", typeof(UnlistedScript), "speed", curve);
            t.True("a script class without its script", AnimationProbe.LogText().Contains("The script class couldn't be found"));
            t.Exact("changes nothing", clip.length, 0f);
            AnimationClip gone = new AnimationClip();
            Object.DestroyImmediate(gone);
            t.Raises<NullReferenceException>("a destroyed clip", () => gone.SetCurve("", typeof(Transform), "localPosition.x", curve));
        }
    }
}
