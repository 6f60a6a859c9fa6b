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

        // Numbers in hundredths, as integers.
        public static void Add(string entry, double value)
        {
            Add(entry + " " + (long)System.Math.Round(value * 100.0));
        }

        public static void Clear()
        {
            Text = "";
        }
    }
}
