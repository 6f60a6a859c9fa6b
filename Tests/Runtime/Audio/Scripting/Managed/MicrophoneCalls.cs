using TamsoEngine;

namespace TamsoTests
{
    // The microphone calls as a script makes them.
    public static class MicrophoneCalls
    {
        public static string Devices()
        {
            return string.Join("|", Microphone.devices);
        }

        public static AudioClip Start(string device, bool loop, int seconds, int frequency)
        {
            return Microphone.Start(device, loop, seconds, frequency);
        }

        public static void End(string device)
        {
            Microphone.End(device);
        }

        public static bool IsRecording(string device)
        {
            return Microphone.IsRecording(device);
        }

        public static int Position(string device)
        {
            return Microphone.GetPosition(device);
        }

        // "minimum maximum"
        public static string Caps(string device)
        {
            int minimum, maximum;
            Microphone.GetDeviceCaps(device, out minimum, out maximum);
            return minimum + " " + maximum;
        }

        // The clip's first frame after the recording has run for a while.
        public static float FirstSample(AudioClip clip)
        {
            float[] data = new float[1];
            clip.GetData(data, 0);
            return data[0];
        }
    }
}
