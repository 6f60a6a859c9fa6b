using System;

namespace TamsoEngine
{
    // The local date and time the GUI's repeat timings read: the runtime's clock, or the one a
    // test puts in its place.
    internal static class GuiClock
    {
#pragma warning disable 649
        // Set by tests that step the clock.
        internal static Func<DateTime> source;
#pragma warning restore 649

        internal static DateTime Now
        {
            get { return source != null ? source() : DateTime.Now; }
        }
    }
}
