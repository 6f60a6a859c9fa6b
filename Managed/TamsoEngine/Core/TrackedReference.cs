using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A script object of a native record that is no engine object: the engine keeps one such
    // object per record and clears its address when the record goes. A reference counts as
    // present while the address is set; two references are equal when they name one record.
    [StructLayout(LayoutKind.Sequential)]
    public class TrackedReference
    {
        internal IntPtr m_Ptr;

        protected TrackedReference()
        {
        }

        public static bool operator ==(TrackedReference x, TrackedReference y)
        {
            object left = x;
            object right = y;
            if (left == null && right == null)
                return true;
            if (left == null)
                return y.m_Ptr == IntPtr.Zero;
            if (right == null)
                return x.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        public static bool operator !=(TrackedReference x, TrackedReference y)
        {
            return !(x == y);
        }

        public override bool Equals(object o)
        {
            return (o as TrackedReference) == this;
        }

        public override int GetHashCode()
        {
            return m_Ptr.GetHashCode();
        }

        public static implicit operator bool(TrackedReference exists)
        {
            return (object)exists != null && exists.m_Ptr != IntPtr.Zero;
        }
    }
}
