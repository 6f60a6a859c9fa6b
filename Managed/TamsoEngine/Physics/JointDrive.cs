using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A drive of a character or configurable joint: which terms act, and how strongly.
    [StructLayout(LayoutKind.Sequential)]
    public struct JointDrive
    {
        private JointDriveMode m_Mode;
        private float m_PositionSpring;
        private float m_PositionDamper;
        private float m_MaximumForce;

        public JointDriveMode mode
        {
            get { return m_Mode; }
            set { m_Mode = value; }
        }

        public float positionSpring
        {
            get { return m_PositionSpring; }
            set { m_PositionSpring = value; }
        }

        public float positionDamper
        {
            get { return m_PositionDamper; }
            set { m_PositionDamper = value; }
        }

        public float maximumForce
        {
            get { return m_MaximumForce; }
            set { m_MaximumForce = value; }
        }
    }
}
