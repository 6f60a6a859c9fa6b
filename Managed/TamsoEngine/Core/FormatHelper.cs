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
    }
}
