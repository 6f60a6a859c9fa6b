using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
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

        // The response's headers by name (names in upper case), the status line under "STATUS".
        // Before the download is done it raises TamsoException.
        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new TamsoException("WWW is not finished downloading yet");
                return ParseHTTPHeaderString(responseHeadersString);
            }
        }

        static Dictionary<string, string> ParseHTTPHeaderString(string input)
        {
            if (input == null)
                throw new ArgumentException("input was null to ParseHTTPHeaderString");
            Dictionary<string, string> headers = new Dictionary<string, string>();
            StringReader reader = new StringReader(input);
            int line = 0;
            for (string text = reader.ReadLine(); text != null; text = reader.ReadLine(), ++line)
            {
                if (line == 0 && text.StartsWith("HTTP"))
                {
                    headers["STATUS"] = text;
                    continue;
                }
                int separator = text.IndexOf(": ");
                if (separator == -1)
                    continue;
                headers[text.Substring(0, separator).ToUpper()] = text.Substring(separator + 2);
            }
            return headers;
        }

        // The data as text in the response's charset (UTF-8 when it names none the runtime knows).
        // Before the download is done it raises TamsoException.
        public string text
        {
            get
            {
                if (!isDone)
                    throw new TamsoException("WWW is not ready downloading yet");
                byte[] data = bytes;
                return GetTextEncoder().GetString(data, 0, data.Length);
            }
        }

        public string data
        {
            get { return text; }
        }

        Encoding GetTextEncoder()
        {
            string contentType;
            if (!responseHeaders.TryGetValue("CONTENT-TYPE", out contentType))
                return Encoding.UTF8;
            int charset = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
            if (charset == -1)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', charset);
            if (equals == -1)
                return Encoding.UTF8;
            // Cut at the next parameter first, so that a quoted name followed by one loses both quotes.
            string name = contentType.Substring(equals + 1);
            int end = name.IndexOf(';');
            if (end > -1)
                name = name.Substring(0, end);
            name = name.Trim().Trim(new char[] { '\'', '"' }).Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (Exception)
            {
                return Encoding.UTF8;
            }
        }

        public Texture2D texture
        {
            get { return GetTexture(false); }
        }

        public Texture2D textureNonReadable
        {
            get { return GetTexture(true); }
        }

        public AudioClip audioClip
        {
            get { return GetAudioClip(true); }
        }

        public AudioClip GetAudioClip(bool threeD)
        {
            return GetAudioClip(threeD, false);
        }

        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, AudioType.Unknown);
        }

        // The texture of a new request of the URL; the placeholder while it is not done.
        public static Texture2D GetTextureFromURL(string url)
        {
            return new WWW(url).texture;
        }

        public static string EscapeURL(string s)
        {
            return EscapeURL(s, Encoding.UTF8);
        }

        public static string EscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            if (e == null)
                return null;
            return WebTranscoder.UrlEscape(s, e);
        }

        public static string UnEscapeURL(string s)
        {
            return UnEscapeURL(s, Encoding.UTF8);
        }

        // Text holding neither '%' nor '+' comes back as the same object.
        public static string UnEscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s.IndexOf('%') == -1 && s.IndexOf('+') == -1)
                return s;
            return WebTranscoder.UrlUnescape(s, e);
        }

        // Stops the download and lets go of it.
        public void Dispose()
        {
            DestroyWWW(true);
        }

        // The reference is released on the main thread; a transfer still running goes on.
        ~WWW()
        {
            ReleaseFromFinalizer();
        }
    }
}
