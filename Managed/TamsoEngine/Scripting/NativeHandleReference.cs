using System;

namespace TamsoEngine
{
    // The base of managed objects that name a native engine structure by its address. An object
    // whose structure is gone (handle zero) compares equal to null and converts to false.
    public class NativeHandleReference
    {
        internal IntPtr nativeHandle;

        public NativeHandleReference()
        {
        }

        public override bool Equals(object other)
        {
            return this == (other as NativeHandleReference);
        }

        // The handle as a 32-bit integer: its low 32 bits.
        public override int GetHashCode()
        {
            return unchecked((int)nativeHandle.ToInt64());
        }

        public static bool operator ==(NativeHandleReference x, NativeHandleReference y)
        {
            object first = x;
            object second = y;
            if (first == null && second == null)
                return true;
            if (second == null)
                return x.nativeHandle == IntPtr.Zero;
            if (first == null)
                return y.nativeHandle == IntPtr.Zero;
            return x.nativeHandle == y.nativeHandle;
        }

        public static bool operator !=(NativeHandleReference x, NativeHandleReference y)
        {
            return !(x == y);
        }

        public static implicit operator bool(NativeHandleReference exists)
        {
            return exists != null;
        }
    }
}
