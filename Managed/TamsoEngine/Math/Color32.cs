using System.Globalization;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // An 8-bit RGBA colour laid out as the engine's packed 32-bit colour: the bytes r, g, b, a in
    // this order. It keeps the default value-type equality and hash.
    [StructLayout(LayoutKind.Sequential)]
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // t is clamped to [0, 1]; each channel is interpolated in float and truncated.
        public static Color32 Lerp(Color32 from, Color32 to, float t)
        {
            t = Mathf.Saturate(t);
            return new Color32(LerpChannel(from.r, to.r, t), LerpChannel(from.g, to.g, t), LerpChannel(from.b, to.b, t),
                               LerpChannel(from.a, to.a, t));
        }

        // Each channel saturated to [0, 1], times 255, truncated.
        public static Color32 FromColor(Color color)
        {
            return new Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        }

        // Each channel divided by 255.
        public Color ToColor()
        {
            return new Color(r / 255f, g / 255f, b / 255f, a / 255f);
        }

        public static implicit operator Color32(Color color)
        {
            return FromColor(color);
        }

        public static implicit operator Color(Color32 color)
        {
            return color.ToColor();
        }

        public override string ToString()
        {
            return FormatHelper.Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a);
        }

        public string ToString(string format)
        {
            return FormatHelper.Format("RGBA({0}, {1}, {2}, {3})", r.ToString(format, CultureInfo.InvariantCulture),
                                       g.ToString(format, CultureInfo.InvariantCulture),
                                       b.ToString(format, CultureInfo.InvariantCulture),
                                       a.ToString(format, CultureInfo.InvariantCulture));
        }

        private static byte LerpChannel(byte from, byte to, float t)
        {
            float difference = to - from;
            return (byte)(uint)(from + difference * t);
        }

        private static byte ToByte(float channel)
        {
            return (byte)(uint)(Mathf.Saturate(channel) * 255f);
        }
    }
}
