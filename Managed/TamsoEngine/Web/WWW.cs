using System;
using System.Runtime.InteropServices;
using System.Text;

namespace TamsoEngine
{
    // Web requests. The first field holds the native download, zero once it is destroyed; yielding
    // a WWW in a coroutine waits until it is done.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class WWW : IDisposable
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        WWW()
        {
        }

        // The encoding of the texts of requests and of their forms.
        internal static Encoding DefaultEncoding
        {
            get { return Encoding.ASCII; }
        }

        // The bundle of the URL and version from the disk cache, downloaded and cached when it is
        // not there; its CRC is checked when it is not 0.
        public static WWW LoadFromCacheOrDownload(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }

        // Stops the download and lets go of it.
        public void Dispose()
        {
            DestroyWWW(true);
        }

        // An exception must not leave a finalizer: the runtime would end the process.
        ~WWW()
        {
            try
            {
                DestroyWWW(false);
            }
            catch (Exception)
            {
            }
        }
    }
}
