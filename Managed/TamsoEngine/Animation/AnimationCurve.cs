using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A float curve of keys, evaluated as cubic segments with wrap modes outside the keys. The
    // object owns its native curve from its constructor to its finalizer; the native curve's
    // address stays the first field: native code reads it there.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationCurve
    {
        IntPtr m_Ptr;

        public AnimationCurve(params Keyframe[] keys)
        {
            Init(keys);
        }

        public AnimationCurve()
        {
            Init(null);
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        public Keyframe[] keyArray
        {
            get { return GetKeys(); }
            set { SetKeys(value); }
        }

        public Keyframe this[int index]
        {
            get
            {
                Keyframe key;
                GetKey_Internal(index, out key);
                return key;
            }
        }

        public int AddKey(Keyframe key)
        {
            return AddKey_Internal(key);
        }

        // A straight line between the two points: each key's slope towards the other.
        public static AnimationCurve CreateLinear(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            float tangent = (float)(((double)valueEnd - valueStart) / ((double)timeEnd - timeStart));
            Keyframe[] keys = new Keyframe[2];
            keys[0] = new Keyframe(timeStart, valueStart, 0f, tangent);
            keys[1] = new Keyframe(timeEnd, valueEnd, tangent, 0f);
            return new AnimationCurve(keys);
        }

        // An ease between the two points that starts and stops with slope 0.
        public static AnimationCurve CreateSmoothStep(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            Keyframe[] keys = new Keyframe[2];
            keys[0] = new Keyframe(timeStart, valueStart, 0f, 0f);
            keys[1] = new Keyframe(timeEnd, valueEnd, 0f, 0f);
            return new AnimationCurve(keys);
        }
    }
}
