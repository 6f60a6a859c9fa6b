namespace TamsoEngine
{
    // Keys, buttons, axes, the mouse, touches, acceleration and the device's sensors.
    public static partial class Input
    {
        private static Gyroscope gyroscopeSingleton;
        private static LocationService locationServiceSingleton;
        private static Compass compassSingleton;

        public static bool GetKey(string name)
        {
            return GetKeyString(name);
        }

        public static bool GetKey(KeyCode key)
        {
            return GetKeyInt((int)key);
        }

        public static bool GetKeyDown(string name)
        {
            return GetKeyDownString(name);
        }

        public static bool GetKeyDown(KeyCode key)
        {
            return GetKeyDownInt((int)key);
        }

        public static bool GetKeyUp(string name)
        {
            return GetKeyUpString(name);
        }

        public static bool GetKeyUp(KeyCode key)
        {
            return GetKeyUpInt((int)key);
        }

        public static Vector3 acceleration
        {
            get
            {
                Vector3 value;
                get_acceleration(out value);
                return value;
            }
        }

        public static Vector3 mousePosition
        {
            get
            {
                Vector3 value;
                get_mousePosition(out value);
                return value;
            }
        }

        public static Touch GetTouch(int index)
        {
            Touch touch;
            GetTouch(index, out touch);
            return touch;
        }

        public static AccelerationEvent GetAccelerationEvent(int index)
        {
            AccelerationEvent sample;
            GetAccelerationEvent(index, out sample);
            return sample;
        }

        // A new array of the touches of this frame on every call.
        public static Touch[] touches
        {
            get { return InputArrays.Read<Touch>(touchCount, GetTouch); }
        }

        // A new array of the current samples on every call. The sensor thread may start a new
        // list after the count was read: the array then ends with the last sample still there.
        public static AccelerationEvent[] allAccelerationEvents
        {
            get { return InputArrays.ReadWhileThere<AccelerationEvent>(accelerationEventCount, GetAccelerationEvent); }
        }

        public static Gyroscope gyroscope
        {
            get
            {
                if (gyroscopeSingleton == null)
                    gyroscopeSingleton = new Gyroscope(mainGyroIndex_Internal());
                return gyroscopeSingleton;
            }
        }

        public static LocationService locationService
        {
            get
            {
                if (locationServiceSingleton == null)
                    locationServiceSingleton = new LocationService();
                return locationServiceSingleton;
            }
        }

        public static Compass compassDevice
        {
            get
            {
                if (compassSingleton == null)
                    compassSingleton = new Compass();
                return compassSingleton;
            }
        }

        public static Quaternion identityRotation
        {
            get { return new Quaternion(0f, 0f, 0f, 1f); }
        }

        public static Vector3 zeroVector
        {
            get { return new Vector3(0f, 0f, 0f); }
        }
    }
}
