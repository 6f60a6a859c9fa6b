using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One folder of the bundle cache: its name, the bytes it uses and when it expires.
    [StructLayout(LayoutKind.Sequential)]
    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        public int expires;
    }

    // The disk cache of downloaded asset bundles.
    public sealed partial class Caching
    {
    }
}
