using System;
using System.Runtime.InteropServices;

namespace TamsoAppTests
{
    // Reads platform objects through the player's exported functions, as the script classes do.
    public static class PlatformObjects
    {
        [DllImport("__Internal")] static extern IntPtr TamsoNSObject_RetainObject(IntPtr obj);
        [DllImport("__Internal")] static extern void TamsoNSObject_ReleaseObject(IntPtr obj);
        [DllImport("__Internal")] static extern int TamsoNSError_Code(IntPtr error);
        [DllImport("__Internal")] static extern IntPtr TamsoNSError_Description(IntPtr error);
        [DllImport("__Internal")] static extern IntPtr TamsoNSError_Reason(IntPtr error);
        [DllImport("__Internal")] static extern IntPtr TamsoNSNotification_Name(IntPtr notification);

        static string Text(IntPtr utf8)
        {
            return utf8 == IntPtr.Zero ? "null" : Marshal.PtrToStringAnsi(utf8);
        }

        public static string DescribeError(IntPtr error)
        {
            return TamsoNSError_Code(error) + " " + Text(TamsoNSError_Description(error)) + " / " + Text(TamsoNSError_Reason(error));
        }

        public static string NotificationName(IntPtr notification)
        {
            return Text(TamsoNSNotification_Name(notification));
        }

        public static bool RetainReturnsTheObject(IntPtr obj)
        {
            return TamsoNSObject_RetainObject(obj) == obj;
        }

        public static void Release(IntPtr obj)
        {
            TamsoNSObject_ReleaseObject(obj);
        }
    }
}
