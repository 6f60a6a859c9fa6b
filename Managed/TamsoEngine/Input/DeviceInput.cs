namespace TamsoEngine
{
    // The handheld's older touch and motion class; it reads the same touches and samples as Input.
    public sealed partial class iPhoneInput
    {
        public iPhoneInput()
        {
        }

        public static iPhoneTouch GetTouch(int index)
        {
            iPhoneTouch touch;
            GetTouch(index, out touch);
            return touch;
        }

        public static iPhoneAccelerationEvent GetAccelerationEvent(int index)
        {
            iPhoneAccelerationEvent sample;
            GetAccelerationEvent(index, out sample);
            return sample;
        }

        // A new array of the touches of this frame on every call.
        public static iPhoneTouch[] touches
        {
            get { return InputArrays.Read<iPhoneTouch>(touchCount, GetTouch); }
        }

        // A new array of this frame's samples on every call. The sensor thread may start a new
        // list after the count was read: the array then ends with the last sample still there.
        public static iPhoneAccelerationEvent[] accelerationEvents
        {
            get { return InputArrays.ReadWhileThere<iPhoneAccelerationEvent>(accelerationEventCount, GetAccelerationEvent); }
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

        public static LocationInfo lastLocation
        {
            get
            {
                LocationInfo location;
                get_lastLocation(out location);
                return location;
            }
        }
    }
}
