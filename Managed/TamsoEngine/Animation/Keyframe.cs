using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One key of a float curve: four floats laid out as the native key, so that key arrays cross
    // to native code byte for byte.
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InSlope;
        float m_OutSlope;

        // Both slopes 0.
        public Keyframe(float time, float value)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = 0f;
            m_OutSlope = 0f;
        }

        public Keyframe(float time, float value, float inSlope, float outSlope)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = inSlope;
            m_OutSlope = outSlope;
        }

        public float time { get { return m_Time; } set { m_Time = value; } }
        public float value { get { return m_Value; } set { m_Value = value; } }
        public float inSlope { get { return m_InSlope; } set { m_InSlope = value; } }
        public float outSlope { get { return m_OutSlope; } set { m_OutSlope = value; } }

        // Keys carry no flags: always 0, and writes are ignored.
        public int keyFlags { get { return 0; } set { } }
    }
}
