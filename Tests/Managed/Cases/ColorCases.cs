using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class ColorCases
    {
        public static void FloatColours(CaseTable t)
        {
            Color white = Color.White;
            t.True("(1, 1, 1, 1) == (1, 1, 1, 1 + 5e-6)", white == new Color(1f, 1f, 1f, 1.000005f));
            t.True("but not Equals", !white.Equals(new Color(1f, 1f, 1f, 1.000005f)));
            t.True("!= past 1e-5", white != new Color(1f, 1f, 1f, 1.0001f));
            t.True("Equals with -0", Color.Transparent.Equals(new Color(-0f, 0f, 0f, 0f)));
            t.True("not Equals of a Vector4", !white.Equals(new Vector4(1f, 1f, 1f, 1f)));
            t.Equal("GetHashCode is that of the Vector4", new Color(0.25f, 0.5f, 2f, -1f).GetHashCode(),
                    new Vector4(0.25f, 0.5f, 2f, -1f).GetHashCode());

            Color half = new Color(0.5f, 0.25f, 1f, 0.5f);
            t.Exact("Color * 2 doubles alpha", half * 2f, new Color(1f, 0.5f, 2f, 1f));
            t.Exact("2 * Color too", 2f * half, new Color(1f, 0.5f, 2f, 1f));
            t.Exact("ScaleRGB(2) keeps alpha", half.ScaleRGB(2f), new Color(1f, 0.5f, 2f, 0.5f));
            t.Exact("ScaleRGB of a colour ignores its alpha", half.ScaleRGB(new Color(2f, 4f, 0f, 0f)), new Color(1f, 1f, 0f, 0.5f));
            t.Exact("ScaleAlpha", half.ScaleAlpha(0.5f), new Color(0.5f, 0.25f, 1f, 0.25f));
            t.Exact("Color / 2", half / 2f, new Color(0.25f, 0.125f, 0.5f, 0.25f));
            t.Exact("Color / 0", half / 0f, new Color(float.PositiveInfinity, float.PositiveInfinity, float.PositiveInfinity,
                                                        float.PositiveInfinity));
            t.Exact("sum, difference and product", (half + white) * half - white, new Color(-0.25f, -0.6875f, 1f, -0.25f));
            t.Exact("Grayscale of Yellow", Color.Yellow.Grayscale, 0.841749012f);
            t.Exact("Yellow", Color.Yellow, new Color(1f, 235f / 255f, 4f / 255f, 1f));
            t.Exact("Grey is Gray", Color.Grey, Color.Gray);
            t.Exact("three-channel constructor is opaque", new Color(0.1f, 0.2f, 0.3f), new Color(0.1f, 0.2f, 0.3f, 1f));
            t.Exact("Lerp(t = 2)", Color.Lerp(Color.Black, Color.Red, 2f), Color.Red);
            t.Exact("Lerp(t = 0.5)", Color.Lerp(Color.Transparent, Color.Cyan, 0.5f), new Color(0f, 0.5f, 0.5f, 0.5f));
            t.Exact("Magenta + Green + Blue", Color.Magenta + Color.Green + Color.Blue, new Color(1f, 1f, 2f, 3f));

            Vector4 asVector = Color.Red;
            t.Exact("to Vector4", asVector, new Vector4(1f, 0f, 0f, 1f));
            Color fromVector = new Vector4(0.1f, 0.2f, 0.3f, 0.4f);
            t.Exact("from Vector4", fromVector, Color.FromVector4(new Vector4(0.1f, 0.2f, 0.3f, 0.4f)));
            t.Exact("ToVector4", new Color(0.1f, 0.2f, 0.3f, 0.4f).ToVector4(), new Vector4(0.1f, 0.2f, 0.3f, 0.4f));

            Color indexed = half;
            t.Exact("[3]", indexed[3], 0.5f);
            indexed[0] = 0f;
            t.Exact("[0] set", indexed, new Color(0f, 0.25f, 1f, 0.5f));
            t.Raises<IndexOutOfRangeException>("[4]", () => { float unused = indexed[4]; });
            t.Raises<IndexOutOfRangeException>("[-1] set", () => { indexed[-1] = 1f; });
            t.Equal("ToString", half.ToString(), "RGBA(0.500, 0.250, 1.000, 0.500)");
            t.Equal("ToString(F2)", half.ToString("F2"), "RGBA(0.50, 0.25, 1.00, 0.50)");

            Color mixed = new Color(1f, 0.5f, 0f, 0.3f);
            t.Near("ToLinear", mixed.ToLinear.g, 0.214041144f, 4);
            t.Exact("ToLinear of 1 and 0", new Vector2(mixed.ToLinear.r, mixed.ToLinear.b), new Vector2(1f, 0f));
            t.Exact("ToLinear keeps alpha", mixed.ToLinear.a, 0.3f);
            t.Near("ToGamma", mixed.ToGamma.g, 0.735360622f, 4);
            t.Exact("ToGamma keeps alpha", mixed.ToGamma.a, 0.3f);
        }

        public static void PackedColours(CaseTable t)
        {
            t.Equal("FromColor((0.5, 1, 0, 2))", Color32.FromColor(new Color(0.5f, 1f, 0f, 2f)), new Color32(127, 255, 0, 255));
            t.Equal("FromColor of negatives and NaN-free extremes", Color32.FromColor(new Color(-1f, 0.999f, 1.5f, 0f)),
                    new Color32(0, 254, 255, 0));
            t.Exact("ToColor((255, 128, 0, 51))", new Color32(255, 128, 0, 51).ToColor(), new Color(1f, 0.501960814f, 0f, 0.2f));
            Color32 packed = new Color(0.5f, 0.5f, 0.5f, 0.5f);
            Color unpacked = packed;
            t.Exact("0.5 packed and unpacked is 127 / 255", unpacked.r, 0.498039216f);

            Color32 black = new Color32(0, 0, 0, 0);
            Color32 white = new Color32(255, 255, 255, 255);
            t.Equal("Lerp 0 to 255 at 0.5", Color32.Lerp(black, white, 0.5f), new Color32(127, 127, 127, 127));
            t.Equal("Lerp at t = 2", Color32.Lerp(black, white, 2f), white);
            t.Equal("Lerp 200 to 100 at 0.5", Color32.Lerp(new Color32(200, 200, 200, 200), new Color32(100, 100, 100, 100), 0.5f),
                    new Color32(150, 150, 150, 150));

            t.True("the default value-type equality", new Color32(1, 2, 3, 4).Equals(new Color32(1, 2, 3, 4))
                                                      && !new Color32(1, 2, 3, 4).Equals(new Color32(1, 2, 3, 5)));
            t.Equal("and hash", new Color32(1, 2, 3, 4).GetHashCode(), new Color32(1, 2, 3, 4).GetHashCode());
            t.True("no equality operator of its own", typeof(Color32).GetMethod("op_Equality") == null);
            t.True("no Equals of its own", typeof(Color32).GetMethod("Equals", new[] { typeof(object) }).DeclaringType == typeof(ValueType));
            t.True("no GetHashCode of its own", typeof(Color32).GetMethod("GetHashCode").DeclaringType == typeof(ValueType));
            t.Equal("ToString", new Color32(255, 128, 0, 51).ToString(), "RGBA(255, 128, 0, 51)");
            t.Equal("ToString(X2)", new Color32(255, 128, 0, 51).ToString("X2"), "RGBA(FF, 80, 00, 33)");
        }
    }
}
