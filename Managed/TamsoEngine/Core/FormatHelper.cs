using System.Globalization;

namespace TamsoEngine
{
    // The text conversions of the engine types: the base library's composite formatting, in the
    // invariant culture so that a number reads the same on every device.
    public static class FormatHelper
    {
        public static string Format(string format, params object[] args)
        {
            return string.Format(CultureInfo.InvariantCulture, format, args);
        }

        // Each value converted to text under the value format, then the texts put into the layout.
        internal static string FormatEach(string layout, string valueFormat, params float[] values)
        {
            object[] texts = new object[values.Length];
            for (int i = 0; i < values.Length; i++)
                texts[i] = values[i].ToString(valueFormat, CultureInfo.InvariantCulture);
            return Format(layout, texts);
        }
    }
}
