using System;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // Reads the older touch and motion class the way scripts do; each call reports its value, or
    // the exception it raised as "<type>: <message>".
    public static class DeviceInputReader
    {
        static string Outcome(Func<string> read)
        {
            try
            {
                return read();
            }
            catch (Exception exception)
            {
                return exception.GetType().FullName + ": " + exception.Message;
            }
        }

        static string Text(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        public static string Touch(int index)
        {
            return Outcome(() =>
            {
                iPhoneTouch touch = iPhoneInput.GetTouch(index);
                return touch.fingerId + " " + touch.phase + " (" + Text(touch.position.x) + ", " + Text(touch.position.y) + ") (" +
                       Text(touch.deltaPosition.x) + ", " + Text(touch.deltaPosition.y) + ") " + Text(touch.deltaTime) + " " +
                       touch.tapCount + " " + (touch.positionDelta == touch.deltaPosition && touch.timeDelta == touch.deltaTime);
            });
        }

        public static string Touches()
        {
            return Outcome(() => iPhoneInput.touchCount + "|" + iPhoneInput.touches.Length);
        }

        public static string Sample(int index)
        {
            return Outcome(() =>
            {
                iPhoneAccelerationEvent sample = iPhoneInput.GetAccelerationEvent(index);
                return Text(sample.acceleration.x) + " " + Text(sample.deltaTime) + " " + (sample.timeDelta == sample.deltaTime);
            });
        }

        public static string Samples()
        {
            return Outcome(() => iPhoneInput.accelerationEventCount + "|" + iPhoneInput.accelerationEvents.Length + "|" +
                                 Text(iPhoneInput.acceleration.x));
        }

        public static string LastLocation()
        {
            return Outcome(() => Text(iPhoneInput.lastLocation.latitude));
        }

        public static string ViewFacts()
        {
            return Outcome(() => iPhoneInput.multiTouchEnabled + "|" + iPhoneInput.orientation);
        }
    }
}
