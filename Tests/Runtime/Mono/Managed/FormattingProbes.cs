using System.Globalization;

namespace TamsoTests
{
    // Number formatting, which reaches the class libraries' native helper library.
    public static class FormattingProbe
    {
        public static string FormatFloat(float value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        public static string FormatFloatInCurrentCulture(float value)
        {
            return value.ToString();
        }
    }
}
