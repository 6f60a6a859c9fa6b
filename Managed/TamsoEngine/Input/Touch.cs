using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One finger on the screen in the current frame, copied from the touch table.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct Touch
    {
        private int m_FingerId;
        private Vector2 m_Position;
        private Vector2 m_RawPosition;
        private Vector2 m_PositionDelta;
        private float m_TimeDelta;
        private int m_TapCount;
        private TouchStage m_Phase;

        public int touchId { get { return m_FingerId; } }
        public Vector2 position { get { return m_Position; } }
        public Vector2 rawPosition { get { return m_RawPosition; } }
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchStage phase { get { return m_Phase; } }
    }
}
