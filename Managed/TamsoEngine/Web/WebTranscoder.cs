using System;
using System.IO;
using System.Text;

namespace TamsoEngine
{
    // URL and quoted-printable encoding of bytes and texts, their decoding, and the seven-bit test
    // of header texts.
    internal static class WebTranscoder
    {
        static readonly byte[] qpHexDigits;
        static readonly byte[] urlHexDigits;
        static readonly byte urlEscapeChar;
        static readonly byte urlSpace;
        static readonly byte[] urlForbidden;
        static readonly byte qpEscapeChar;
        static readonly byte qpSpace;
        static readonly byte[] qpForbidden;

        static WebTranscoder()
        {
            Encoding encoding = WWW.DefaultEncoding;
            qpHexDigits = encoding.GetBytes("0123456789ABCDEF");
            urlHexDigits = encoding.GetBytes("0123456789ABCDEF");
            urlEscapeChar = encoding.GetBytes("%")[0];
            urlSpace = encoding.GetBytes("+")[0];
            // The characters reserved in URLs and those that are never safe in one.
            urlForbidden = encoding.GetBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
            qpEscapeChar = encoding.GetBytes("=")[0];
            qpSpace = encoding.GetBytes("_")[0];
            // The quote keeps an encoded word inside a quoted header parameter.
            qpForbidden = encoding.GetBytes("&;=?\"'%+_");
        }

        public static string UrlEscape(string toEncode)
        {
            return UrlEscape(toEncode, Encoding.UTF8);
        }

        public static string UrlEscape(string toEncode, Encoding e)
        {
            byte[] escaped = UrlEscape(e.GetBytes(toEncode));
            return WWW.DefaultEncoding.GetString(escaped, 0, escaped.Length);
        }

        public static byte[] UrlEscape(byte[] toEncode)
        {
            return EscapeBytes(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
        }

        public static string QuotedPrintableEscape(string toEncode)
        {
            return QuotedPrintableEscape(toEncode, Encoding.UTF8);
        }

        public static string QuotedPrintableEscape(string toEncode, Encoding e)
        {
            byte[] escaped = QuotedPrintableEscape(e.GetBytes(toEncode));
            return WWW.DefaultEncoding.GetString(escaped, 0, escaped.Length);
        }

        public static byte[] QuotedPrintableEscape(byte[] toEncode)
        {
            return EscapeBytes(toEncode, qpEscapeChar, qpSpace, qpForbidden, true);
        }

        public static string UrlUnescape(string toEncode)
        {
            return UrlUnescape(toEncode, Encoding.UTF8);
        }

        public static string UrlUnescape(string toEncode, Encoding e)
        {
            byte[] unescaped = UrlUnescape(WWW.DefaultEncoding.GetBytes(toEncode));
            return e.GetString(unescaped, 0, unescaped.Length);
        }

        public static byte[] UrlUnescape(byte[] toEncode)
        {
            return UnescapeBytes(toEncode, urlEscapeChar, urlSpace);
        }

        public static string QuotedPrintableUnescape(string toEncode)
        {
            return QuotedPrintableUnescape(toEncode, Encoding.UTF8);
        }

        public static string QuotedPrintableUnescape(string toEncode, Encoding e)
        {
            byte[] unescaped = QuotedPrintableUnescape(WWW.DefaultEncoding.GetBytes(toEncode));
            return e.GetString(unescaped, 0, unescaped.Length);
        }

        public static byte[] QuotedPrintableUnescape(byte[] toEncode)
        {
            return UnescapeBytes(toEncode, qpEscapeChar, qpSpace);
        }

        public static bool IsSevenBitClean(string s)
        {
            return IsSevenBitClean(s, Encoding.UTF8);
        }

        public static bool IsSevenBitClean(string s, Encoding e)
        {
            return IsSevenBitClean(e.GetBytes(s));
        }

        public static bool IsSevenBitClean(byte[] input)
        {
            for (int i = 0; i < input.Length; i++)
            {
                if (input[i] < 0x20 || input[i] > 0x7e)
                    return false;
            }
            return true;
        }

        public static byte[] ByteToHex(byte b, byte[] hexChars)
        {
            return new byte[] { hexChars[b >> 4], hexChars[b & 15] };
        }

        // The two digits at the offset; another byte counts as its own value, and a value above 15
        // gives '?'.
        public static byte HexToByte(byte[] b, int offset)
        {
            byte value = 0;
            for (int i = offset; i < offset + 2; i++)
            {
                value *= 16;
                int digit = b[i];
                if (digit >= '0' && digit <= '9')
                    digit -= '0';
                else if (digit >= 'A' && digit <= 'F')
                    digit -= 'A' - 10;
                else if (digit >= 'a' && digit <= 'f')
                    digit -= 'a' - 10;
                if (digit > 15)
                    return 0x3f;
                value += (byte)digit;
            }
            return value;
        }

        public static bool ContainsByte(byte[] array, byte b)
        {
            return Array.IndexOf(array, b) != -1;
        }

        static byte[] EscapeBytes(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
        {
            byte[] hexChars = uppercase ? qpHexDigits : urlHexDigits;
            using (MemoryStream stream = new MemoryStream(input.Length * 2))
            {
                for (int i = 0; i < input.Length; i++)
                {
                    byte b = input[i];
                    if (b == 0x20)
                    {
                        stream.WriteByte(space);
                    }
                    else if (b < 0x20 || b > 0x7e || ContainsByte(forbidden, b))
                    {
                        stream.WriteByte(escapeChar);
                        stream.Write(ByteToHex(b, hexChars), 0, 2);
                    }
                    else
                    {
                        stream.WriteByte(b);
                    }
                }
                return stream.ToArray();
            }
        }

        static byte[] UnescapeBytes(byte[] input, byte escapeChar, byte space)
        {
            using (MemoryStream stream = new MemoryStream(input.Length))
            {
                for (int i = 0; i < input.Length; i++)
                {
                    byte b = input[i];
                    if (b == space)
                    {
                        stream.WriteByte(0x20);
                    }
                    else if (b == escapeChar && i + 2 < input.Length)
                    {
                        stream.WriteByte(HexToByte(input, i + 1));
                        i += 2;
                    }
                    else
                    {
                        stream.WriteByte(b);
                    }
                }
                return stream.ToArray();
            }
        }
    }
}
