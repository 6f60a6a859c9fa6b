using System.Runtime.CompilerServices;

namespace TamsoTests
{
    public static class InvokeProbe
    {
        // Bound by the tests: schedules an invoke of "Fire" with the repeat rate.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Schedule(float repeatRate);
    }
}
