using System;
using TamsoEngine;

namespace TamsoTests
{
    // Doubles every sample and remembers what the last block looked like.
    public class Doubler : MonoBehaviour
    {
        public static int calls;
        public static int lastLength;
        public static int lastChannels;
        public static float lastLeft;
        public static float lastRight;

        void OnAudioFilterRead(float[] data, int channels)
        {
            ++calls;
            lastLength = data.Length;
            lastChannels = channels;
            lastLeft = data[0];
            lastRight = data[1];
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 2.0f;
        }
    }

    // Writes silence, then throws.
    public class Thrower : MonoBehaviour
    {
        public static int calls;

        void OnAudioFilterRead(float[] data, int channels)
        {
            ++calls;
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.0f;
            throw new InvalidOperationException("filter failure");
        }
    }
}
