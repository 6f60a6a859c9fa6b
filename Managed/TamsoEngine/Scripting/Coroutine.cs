using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A running coroutine, as StartCoroutine returns it; yielding it waits until it has finished.
    // The engine creates it and keeps its native record in the first field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        private Coroutine()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ReleaseCoroutine(IntPtr ptr);

        ~Coroutine()
        {
            ReleaseCoroutine(m_Ptr);
        }
    }
}
