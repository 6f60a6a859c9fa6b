using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One accelerometer sample, turned to the interface orientation, and the seconds since the
    // previous one (0 for the first).
    [StructLayout(LayoutKind.Sequential)]
    public struct AccelerationEvent
    {
        private Vector3 m_Acceleration;
        private float m_TimeDelta;

        public Vector3 acceleration { get { return m_Acceleration; } }
        public float deltaTime { get { return m_TimeDelta; } }
    }
}
