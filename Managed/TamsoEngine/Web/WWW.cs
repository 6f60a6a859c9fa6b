using System;
using System.Collections;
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

        // A GET of the URL.
        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        // The form's data posted with the form's headers.
        public WWW(string url, WebForm form)
        {
            InitWWW(url, form.data, FlattenedHeadersFrom(form.headers));
        }

        // The bytes posted; an empty array makes a GET.
        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        // The bytes posted with the headers (names to values, each value taken as its text).
        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenedHeadersFrom(headers));
        }

        // The encoding of the texts of requests and of their forms.
        internal static Encoding DefaultEncoding
        {
            get { return Encoding.ASCII; }
        }

        // [name 0, value 0, name 1, value 1, ...] in the table's order; null for no table.
        static string[] FlattenedHeadersFrom(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] flattened = new string[headers.Count * 2];
            int i = 0;
            foreach (DictionaryEntry entry in headers)
            {
                flattened[i++] = entry.Key.ToString();
                flattened[i++] = entry.Value != null ? entry.Value.ToString() : string.Empty;
            }
            return flattened;
        }

        // The bundle of the URL and version from the disk cache, downloaded and cached when it is
        // not there, its CRC unchecked.
        public static WWW LoadFromCacheOrDownload(string url, int version)
        {
            return LoadFromCacheOrDownload(url, version, 0);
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
