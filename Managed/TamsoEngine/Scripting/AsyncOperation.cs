using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Work that finishes later than the call that started it; yielding it waits until it is done.
    // The first field holds the native operation, zero when there is none. The engine creates
    // the handles; each holds one reference of the operation until it is finalized.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InternalDestroy();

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

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The loading thread takes the queued operation of highest priority first.
        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // A level load holds at progress 0.9 while this is false.
        public extern bool allowSceneActivation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
