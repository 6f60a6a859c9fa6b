using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The base of the values a coroutine yields to tell the engine when it continues.
    [StructLayout(LayoutKind.Sequential)]
    public class YieldInstruction
    {
    }

    // Continues after the given seconds of game time.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds : YieldInstruction
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    // Continues at the next fixed step.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
    }

    // Continues after the frame has been rendered.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
    }
}
