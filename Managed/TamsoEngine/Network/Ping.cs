using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // An asynchronous ping of a dotted IPv4 address. The first field holds the native record.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class Ping
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        ~Ping()
        {
            DestroyPing();
        }
    }
}
