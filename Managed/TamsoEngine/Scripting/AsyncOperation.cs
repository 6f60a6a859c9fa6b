using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Work that finishes later than the call that started it; yielding it waits until it is done.
    // The first field holds the native operation, zero when there is none. The engine creates
    // the handles; each holds one reference of the operation until it is finalized.
    [StructLayout(LayoutKind.Sequential)]
    public partial class AsyncOperation : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        // An exception must not leave a finalizer: the runtime would end the process.
        ~AsyncOperation()
        {
            try
            {
                InternalDestroy();
            }
            catch (Exception)
            {
            }
        }
    }
}
