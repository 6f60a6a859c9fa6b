using System;
using System.Threading;
using TamsoEngine;

namespace TamsoAppTests
{
    // The platform-object wrappers and the unhandled-exception handler as scripts meet them.
    public static class WrapperReader
    {
        static iPhone.NSError kept;

        public static string ZeroPointers()
        {
            return (iPhone.NSError.FromNativePointer(IntPtr.Zero) == null) + "|" +
                   (iPhone.NSNotification.FromNativePointer(IntPtr.Zero) == null);
        }

        public static string DescribeError(IntPtr error)
        {
            iPhone.NSError wrapped = iPhone.NSError.FromNativePointer(error);
            return wrapped.code + "|" + (wrapped.localizedDescription ?? "null") + "|" + (wrapped.localizedFailureReason ?? "null");
        }

        public static string NotificationName(IntPtr notification)
        {
            return iPhone.NSNotification.FromNativePointer(notification).name;
        }

        // Keeps a wrapper alive; its code, as a check that it is the error's.
        public static int Keep(IntPtr error)
        {
            kept = iPhone.NSError.FromNativePointer(error);
            return kept.code;
        }

        public static void Drop()
        {
            kept = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // An object whose finalizer throws.
        class ThrowingFinalizer
        {
            ~ThrowingFinalizer()
            {
                throw new InvalidOperationException("thrown by a finalizer");
            }
        }

        static void MakeThrowingFinalizer()
        {
            new ThrowingFinalizer();
        }

        public static void FinalizeAThrowingObject()
        {
            MakeThrowingFinalizer();
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        // A worker thread whose exception nothing catches; the caller goes on.
        public static string ThrowOnAWorker()
        {
            Thread worker = new Thread(() => { throw new InvalidOperationException("nobody catches this"); });
            worker.Start();
            worker.Join();
            return "alive";
        }
    }
}
