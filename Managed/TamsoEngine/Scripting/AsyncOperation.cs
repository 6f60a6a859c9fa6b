using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Work that finishes later than the call that started it; yielding it waits until it is done.
    // The first field holds the native operation, zero when there is none.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649
    }
}
