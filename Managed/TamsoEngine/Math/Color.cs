using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A floating-point RGBA colour laid out as the engine's ColorRGBAf; channels are nominally in
    // [0, 1] but nothing enforces it. Equality (==) is the tolerant one of Vector4, Equals exact.
    [StructLayout(LayoutKind.Sequential)]
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // Opaque.
        public Color(float r, float g, float b)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            a = 1f;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return r;
                    case 1: return g;
                    case 2: return b;
                    case 3: return a;
                    default: throw new IndexOutOfRangeException("Invalid Color index " + index + ": it must be 0 to 3.");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: r = value; break;
                    case 1: g = value; break;
                    case 2: b = value; break;
                    case 3: a = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Color index " + index + ": it must be 0 to 3.");
                }
            }
        }

        public static Color Red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color Green { get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color Blue { get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color White { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color Black { get { return new Color(0f, 0f, 0f, 1f); } }
        // (255, 235, 4) / 255.
        public static Color Yellow { get { return new Color(1f, 0.921568632f, 0.0156862754f, 1f); } }
        public static Color Cyan { get { return new Color(0f, 1f, 1f, 1f); } }
        public static Color Magenta { get { return new Color(1f, 0f, 1f, 1f); } }
        public static Color Gray { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color Grey { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color Transparent { get { return new Color(0f, 0f, 0f, 0f); } }

        // t is clamped to [0, 1].
        public static Color Lerp(Color from, Color to, float t)
        {
            t = Mathf.Saturate(t);
            return new Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                             from.a + (to.a - from.a) * t);
        }

        // The colour channels scaled, alpha kept.
        public Color ScaleRGB(float factor)
        {
            return new Color(r * factor, g * factor, b * factor, a);
        }

        // The colour channels scaled channel by channel, alpha kept; the factors' alpha is ignored.
        public Color ScaleRGB(Color factors)
        {
            return new Color(r * factors.r, g * factors.g, b * factors.b, a);
        }

        public Color ScaleAlpha(float factor)
        {
            return new Color(r, g, b, a * factor);
        }

        // The luminance of the colour channels.
        public float Grayscale { get { return 0.299f * r + 0.587f * g + 0.114f * b; } }

        // The colour channels decoded from sRGB, alpha kept.
        public Color ToLinear
        {
            get
            {
                return new Color(Mathf.GammaToLinearSpace(r), Mathf.GammaToLinearSpace(g), Mathf.GammaToLinearSpace(b), a);
            }
        }

        // The colour channels encoded to sRGB, alpha kept.
        public Color ToGamma
        {
            get
            {
                return new Color(Mathf.LinearToGammaSpace(r), Mathf.LinearToGammaSpace(g), Mathf.LinearToGammaSpace(b), a);
            }
        }

        public static Color operator +(Color x, Color y)
        {
            return new Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
        }

        public static Color operator -(Color x, Color y)
        {
            return new Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
        }

        public static Color operator *(Color x, Color y)
        {
            return new Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
        }

        // Alpha included.
        public static Color operator *(Color color, float factor)
        {
            return new Color(color.r * factor, color.g * factor, color.b * factor, color.a * factor);
        }

        public static Color operator *(float factor, Color color)
        {
            return new Color(color.r * factor, color.g * factor, color.b * factor, color.a * factor);
        }

        public static Color operator /(Color color, float divisor)
        {
            return new Color(color.r / divisor, color.g / divisor, color.b / divisor, color.a / divisor);
        }

        public static bool operator ==(Color x, Color y)
        {
            return x.ToVector4() == y.ToVector4();
        }

        public static bool operator !=(Color x, Color y)
        {
            return x.ToVector4() != y.ToVector4();
        }

        // (r, g, b, a) as (x, y, z, w).
        public Vector4 ToVector4()
        {
            return new Vector4(r, g, b, a);
        }

        public static Color FromVector4(Vector4 v)
        {
            return new Color(v.x, v.y, v.z, v.w);
        }

        public static implicit operator Vector4(Color color)
        {
            return color.ToVector4();
        }

        public static implicit operator Color(Vector4 v)
        {
            return FromVector4(v);
        }

        public override string ToString()
        {
            return FormatHelper.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
        }

        public string ToString(string format)
        {
            return FormatHelper.FormatEach("RGBA({0}, {1}, {2}, {3})", format, r, g, b, a);
        }

        public override int GetHashCode()
        {
            return ToVector4().GetHashCode();
        }

        // Exact: NaN equals NaN and 0 equals -0, channel by channel.
        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color color = (Color)other;
            return r.Equals(color.r) && g.Equals(color.g) && b.Equals(color.b) && a.Equals(color.a);
        }
    }
}
