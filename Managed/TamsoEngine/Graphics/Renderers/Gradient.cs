using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A colour of a gradient at a time from 0 to 1; its alpha is not used.
    [StructLayout(LayoutKind.Sequential)]
    public struct GradientColorKey
    {
        public Color color;
        public float time;

        public GradientColorKey(Color col, float time)
        {
            color = col;
            this.time = time;
        }
    }

    // An alpha of a gradient at a time from 0 to 1.
    [StructLayout(LayoutKind.Sequential)]
    public struct GradientAlphaKey
    {
        public float alpha;
        public float time;

        public GradientAlphaKey(float alpha, float time)
        {
            this.alpha = alpha;
            this.time = time;
        }
    }

    // Colours and alphas at up to 8 times each, blended between. Keys are stored in bytes and
    // sixteenth-bit times: what is read back is what was kept. A new gradient is white and
    // opaque from 0 to 1.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class Gradient
    {
#pragma warning disable 169
        // The native gradient, which only the engine reads and writes; zero after clean-up.
        IntPtr m_Ptr;
#pragma warning restore 169

        public Gradient()
        {
            Init();
        }

        ~Gradient()
        {
            Cleanup();
        }
    }
}
