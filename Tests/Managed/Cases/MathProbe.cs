using TamsoEngine;

namespace TamsoTests
{
    // Crossing into native code: the probe's internal call comes from MathProbe.bindings.
    public partial class MathProbe
    {
        // Sends (1.5, -2.25, 3e-5) by reference and returns what the native side left in it.
        public static Vector3 SendVector()
        {
            Vector3 vector = new Vector3(1.5f, -2.25f, 3e-5f);
            Receive(ref vector);
            return vector;
        }
    }
}
