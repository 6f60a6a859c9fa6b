using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using TamsoEngine;

namespace TamsoAppTests
{
    // Uses WWW the way scripts do; each call reports what it saw, or the exception it raised as
    // "<type>: <message>".
    public static class WebReader
    {
        static WWW s_Held;

        static string Outcome(Func<string> read)
        {
            try
            {
                return read();
            }
            catch (Exception exception)
            {
                return exception.GetType().FullName + ": " + exception.Message;
            }
        }

        // Starts the request kept for the other calls.
        public static string Start(string url)
        {
            s_Held = new WWW(url);
            return State();
        }

        // "done|size|bytesDownloaded|bytes length|url|error".
        public static string State()
        {
            return Outcome(() => s_Held.isDone + "|" + s_Held.size + "|" + s_Held.bytesDownloaded + "|" + s_Held.bytes.Length + "|" +
                                 s_Held.url + "|" + (s_Held.error ?? "null"));
        }

        public static string Text()
        {
            return Outcome(() => s_Held.text + "|" + (s_Held.data == s_Held.text));
        }

        public static string Headers()
        {
            return Outcome(() =>
            {
                List<string> entries = new List<string>();
                foreach (KeyValuePair<string, string> header in s_Held.responseHeaders)
                    entries.Add(header.Key + "=" + header.Value);
                entries.Sort(StringComparer.Ordinal);
                return string.Join(";", entries.ToArray());
            });
        }

        // "width x height readable" of the texture, and of the one loaded into a fresh texture.
        public static string Texture(int nonReadable)
        {
            return Outcome(() =>
            {
                Texture2D texture = nonReadable != 0 ? s_Held.textureNonReadable : s_Held.texture;
                Texture2D into = new Texture2D(2, 2);
                s_Held.LoadImageIntoTexture(into);
                string text = texture.width + "x" + texture.height + " " + into.width + "x" + into.height;
                TamsoEngine.Object.DestroyImmediate(texture);
                TamsoEngine.Object.DestroyImmediate(into);
                return text;
            });
        }

        public static string IntoNull()
        {
            return Outcome(() =>
            {
                s_Held.LoadImageIntoTexture(null);
                return "loaded";
            });
        }

        public static string Clips()
        {
            return Outcome(() => (s_Held.audioClip == null) + " " + (s_Held.oggVorbis == null));
        }

        public static string LoadWeb()
        {
            return Outcome(() =>
            {
                s_Held.LoadTamsoWeb();
                return "asked";
            });
        }

        // Disposes twice, then reads a member.
        public static string Dispose()
        {
            return Outcome(() =>
            {
                s_Held.Dispose();
                s_Held.Dispose();
                return s_Held.isDone.ToString();
            });
        }

        // Posts the bytes (null for none, "" for an empty body) with the headers given as
        // "name,value,..." pairs flattened by hand.
        public static string Post(string body, string headers)
        {
            return Outcome(() =>
            {
                byte[] data = body == null ? null : Encoding.ASCII.GetBytes(body);
                if (headers.Length == 0)
                {
                    new WWW("http://host/post", data).Dispose();
                    return "posted";
                }
                Hashtable table = new Hashtable();
                string[] parts = headers.Split(',');
                for (int i = 0; i + 1 < parts.Length; i += 2)
                    table[parts[i]] = parts[i + 1];
                new WWW("http://host/post", data, table).Dispose();
                return "posted";
            });
        }

        public static string Escaping()
        {
            string plain = "no escapes here";
            return ((object)WWW.UnEscapeURL(plain) == (object)plain) + " " + (WWW.EscapeURL("") == "") + " " + (WWW.EscapeURL(null) == null) + " " +
                   (WWW.EscapeURL("a", null) == null) + " " + WWW.EscapeURL("a b&c") + " " + WWW.UnEscapeURL("a+b%26c") + " " +
                   WWW.enforceWebSecurityRestrictions;
        }

        public static string GetURL(string url)
        {
            return Outcome(() => "[" + WWW.GetURL(url) + "]");
        }

        public static string Forget()
        {
            s_Held = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return "forgotten";
        }
    }
}
