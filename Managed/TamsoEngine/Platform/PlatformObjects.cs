using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    public static partial class iPhone
    {
        [DllImport("__Internal")] static extern IntPtr TamsoNSObject_RetainObject(IntPtr obj);
        [DllImport("__Internal")] static extern void TamsoNSObject_ReleaseObject(IntPtr obj);
        [DllImport("__Internal")] static extern int TamsoNSError_Code(IntPtr error);
        [DllImport("__Internal")] static extern IntPtr TamsoNSError_Description(IntPtr error);
        [DllImport("__Internal")] static extern IntPtr TamsoNSError_Reason(IntPtr error);
        [DllImport("__Internal")] static extern IntPtr TamsoNSNotification_Name(IntPtr notification);

        // A UTF-8 text of the platform; null stays null.
        static string Utf8Text(IntPtr text)
        {
            if (text == IntPtr.Zero)
                return null;
            int length = 0;
            while (Marshal.ReadByte(text, length) != 0)
                ++length;
            byte[] bytes = new byte[length];
            Marshal.Copy(text, bytes, 0, length);
            return System.Text.Encoding.UTF8.GetString(bytes);
        }

        // An error object of the platform handed to scripts; the wrapper holds one reference to
        // it until it is finalized.
        public sealed class NSError
        {
            readonly IntPtr _nativeError;

            NSError(IntPtr nativeError)
            {
                _nativeError = nativeError;
                TamsoNSObject_RetainObject(_nativeError);
            }

            ~NSError()
            {
                TamsoNSObject_ReleaseObject(_nativeError);
            }

            // Null for the zero pointer.
            public static NSError FromNativePointer(IntPtr nativeError)
            {
                return nativeError == IntPtr.Zero ? null : new NSError(nativeError);
            }

            public int code
            {
                get { return TamsoNSError_Code(_nativeError); }
            }

            // Null when the error has none.
            public string localizedDescription
            {
                get { return Utf8Text(TamsoNSError_Description(_nativeError)); }
            }

            public string localizedFailureReason
            {
                get { return Utf8Text(TamsoNSError_Reason(_nativeError)); }
            }
        }

        // A notification of the platform handed to scripts; the wrapper holds one reference to
        // it until it is finalized.
        public sealed class NSNotification
        {
            readonly IntPtr _nativeNotification;

            NSNotification(IntPtr nativeNotification)
            {
                _nativeNotification = nativeNotification;
                TamsoNSObject_RetainObject(_nativeNotification);
            }

            ~NSNotification()
            {
                TamsoNSObject_ReleaseObject(_nativeNotification);
            }

            // Null for the zero pointer.
            public static NSNotification FromNativePointer(IntPtr nativeNotification)
            {
                return nativeNotification == IntPtr.Zero ? null : new NSNotification(nativeNotification);
            }

            public string name
            {
                get { return Utf8Text(TamsoNSNotification_Name(_nativeNotification)); }
            }
        }
    }
}
