using System;

namespace TamsoEngine
{
    // Raised inside OnGUI to leave the GUI pass of the current event at once.
    public sealed class GUIExitException : Exception
    {
    }
}
