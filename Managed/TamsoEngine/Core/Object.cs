using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The managed wrapper of an engine object. The engine binds it: it writes both fields and
    // finds their offsets by name.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
#pragma warning disable 649
        int instanceId;
        IntPtr nativePointer;
#pragma warning restore 649

        public Object()
        {
        }

        public override int GetHashCode()
        {
            return instanceId;
        }

        public int GetInstanceIdentifier()
        {
            return instanceId;
        }
    }
}
