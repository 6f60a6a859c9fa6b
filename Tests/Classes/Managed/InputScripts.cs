using System;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // Reads input the way scripts do; each call reports its value, or the exception it raised as
    // "<type>: <message>".
    public static class InputReader
    {
        private static string Outcome(Func<object> read)
        {
            try
            {
                return Text(read());
            }
            catch (Exception exception)
            {
                return exception.GetType().FullName + ": " + exception.Message;
            }
        }

        private static string Text(object value)
        {
            if (value is Vector3)
            {
                Vector3 v = (Vector3)value;
                return string.Format(CultureInfo.InvariantCulture, "({0:R}, {1:R}, {2:R})", v.x, v.y, v.z);
            }
            if (value is float)
                return ((float)value).ToString("R", CultureInfo.InvariantCulture);
            return Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        public static string KeyHeld(int code) { return Outcome(() => Input.GetKey((KeyCode)code)); }
        public static string KeyDown(int code) { return Outcome(() => Input.GetKeyDown((KeyCode)code)); }
        public static string KeyUp(int code) { return Outcome(() => Input.GetKeyUp((KeyCode)code)); }
        public static string NamedKeyHeld(string name) { return Outcome(() => Input.GetKey(name)); }
        public static string MouseButtonHeld(int button) { return Outcome(() => Input.GetMouseButton(button)); }
        public static string Axis(string name) { return Outcome(() => Input.GetAxis(name)); }

        public static string TouchId(int index) { return Outcome(() => Input.GetTouch(index).touchId); }
        public static string EmptiedTableTouchId(int index)
        {
            return Outcome(() => TamsoTests.TouchProbe.TouchIdOfEmptiedTable(index));
        }
        public static string TouchPhaseAndPosition(int index)
        {
            return Outcome(() =>
            {
                Touch touch = Input.GetTouch(index);
                return touch.phase + " " + Text(new Vector3(touch.position.x, touch.position.y, touch.tapCount));
            });
        }
        public static string TouchesLength() { return Outcome(() => Input.touches.Length); }
        public static string TouchesAreNotNull() { return Outcome(() => Input.touches != null); }

        public static string SampleDeltaTime(int index) { return Outcome(() => Input.GetAccelerationEvent(index).deltaTime); }
        public static string SampleAcceleration(int index) { return Outcome(() => Input.GetAccelerationEvent(index).acceleration); }
        public static string SampleCount() { return Outcome(() => Input.accelerationEventCount); }
        public static string AllSamplesLength() { return Outcome(() => Input.allAccelerationEvents.Length); }
        public static string Acceleration() { return Outcome(() => Input.acceleration); }

        public static string GyroInterval(float interval)
        {
            return Outcome(() =>
            {
                Input.gyroscope.updateInterval = interval;
                return Input.gyroscope.updateInterval;
            });
        }

        public static string MousePosition() { return Outcome(() => Input.mousePosition); }
        public static string MousePresent() { return Outcome(() => Input.mousePresent); }
        public static string SingletonsStay()
        {
            return Outcome(() => ReferenceEquals(Input.gyroscope, Input.gyroscope)
                                 && ReferenceEquals(Input.locationService, Input.locationService)
                                 && ReferenceEquals(Input.compassDevice, Input.compassDevice));
        }
        public static string Constants()
        {
            return Outcome(() => Input.identityRotation == new Quaternion(0f, 0f, 0f, 1f) && Input.zeroVector == new Vector3(0f, 0f, 0f));
        }

        public static string StartLocation(int arguments)
        {
            return Outcome(() =>
            {
                if (arguments == 0)
                    Input.locationService.Start();
                else
                    Input.locationService.Start(5f);
                return Input.locationService.status;
            });
        }
        public static string StopLocation() { return Outcome(() => { Input.locationService.Stop(); return Input.locationService.status; }); }
        public static string LastLocation()
        {
            return Outcome(() =>
            {
                LocationInfo info = Input.locationService.lastData;
                return Text(new Vector3(info.latitude, info.longitude, info.altitude)) + " "
                       + Text(new Vector3(info.horizontalAccuracy, info.verticalAccuracy, (float)info.timestamp));
            });
        }
        public static string NullServiceStatus()
        {
            LocationService none = null;
            return Outcome(() => none.status);
        }
    }
}
