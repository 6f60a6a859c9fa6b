using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A running coroutine, as StartCoroutine returns it; yielding it waits until it has finished.
    // The engine creates it and keeps its native record in the first field.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class Coroutine : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        private Coroutine()
        {
        }

        // An exception must not leave a finalizer: the runtime would end the process. The base
        // finalizer runs after this body either way.
        ~Coroutine()
        {
            try
            {
                ReleaseCoroutine();
            }
            catch (Exception)
            {
            }
        }
    }
}
