using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One limit of a character or configurable joint: an angle in degrees or a distance, with
    // its bounce and spring.
    [StructLayout(LayoutKind.Sequential)]
    public struct SoftJointLimit
    {
        private float m_Limit;
        private float m_Bounciness;
        private float m_Spring;
        private float m_Damper;

        public float limit
        {
            get { return m_Limit; }
            set { m_Limit = value; }
        }

        public float spring
        {
            get { return m_Spring; }
            set { m_Spring = value; }
        }

        public float damper
        {
            get { return m_Damper; }
            set { m_Damper = value; }
        }

        public float bounciness
        {
            get { return m_Bounciness; }
            set { m_Bounciness = value; }
        }

        // The old name of bounciness.
        public float bouncyness
        {
            get { return m_Bounciness; }
            set { m_Bounciness = value; }
        }
    }
}
