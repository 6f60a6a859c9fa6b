namespace TamsoEngine
{
    // The device's gyroscope and the motion values derived from it.
    public sealed partial class Gyroscope
    {
        private readonly int m_GyroIndex;

        public Gyroscope(int index)
        {
            m_GyroIndex = index;
        }

        public Vector3 rotationRate
        {
            get
            {
                Vector3 value;
                rotationRate_Internal(m_GyroIndex, out value);
                return value;
            }
        }

        public Vector3 rotationRateUnbiased
        {
            get
            {
                Vector3 value;
                rotationRateUnbiased_Internal(m_GyroIndex, out value);
                return value;
            }
        }

        public Vector3 gravity
        {
            get
            {
                Vector3 value;
                gravity_Internal(m_GyroIndex, out value);
                return value;
            }
        }

        public Vector3 userAcceleration
        {
            get
            {
                Vector3 value;
                userAcceleration_Internal(m_GyroIndex, out value);
                return value;
            }
        }

        public Quaternion attitude
        {
            get
            {
                Quaternion value;
                attitude_Internal(m_GyroIndex, out value);
                return value;
            }
        }

        public bool enabled
        {
            get { return getEnabled_Internal(m_GyroIndex); }
            set { setEnabled_Internal(m_GyroIndex, value); }
        }

        // Seconds between updates, 1/60 to 1.
        public float updateInterval
        {
            get { return getUpdateInterval_Internal(m_GyroIndex); }
            set { setUpdateInterval_Internal(m_GyroIndex, value); }
        }
    }
}
