using System.Globalization;

namespace TamsoTests
{
    // What the test scripts did, in order: "Name;" per entry. The tests read and clear it.
    public static class Trace
    {
        public static string Text = "";

        public static void Add(string entry)
        {
            Text += entry + ";";
        }

        public static void Add(string entry, float value)
        {
            Add(entry + " " + value.ToString(CultureInfo.InvariantCulture));
        }

        public static void Clear()
        {
            Text = "";
        }
    }
}
