using System;
using System.Collections;
using System.Reflection;
using System.Text;
using TamsoEngine;

namespace TamsoTests
{
    // The web form's headers and bodies and the byte transcoder under it.
    public static class WebFormCases
    {
        static readonly Type transcoder = typeof(WebForm).Assembly.GetType("TamsoEngine.WebTranscoder");

        static object Transcode(string method, Type[] parameters, params object[] arguments)
        {
            MethodInfo call = transcoder.GetMethod(method, BindingFlags.Static | BindingFlags.Public, null, parameters, null);
            return call.Invoke(null, arguments);
        }

        static string UrlEscape(string text)
        {
            return (string)Transcode("UrlEscape", new[] { typeof(string) }, text);
        }

        static string QuotedPrintableEscape(string text)
        {
            return (string)Transcode("QuotedPrintableEscape", new[] { typeof(string) }, text);
        }

        static string UrlUnescapeBytes(string text)
        {
            byte[] result = (byte[])Transcode("UrlUnescape", new[] { typeof(byte[]) }, Encoding.ASCII.GetBytes(text));
            return Encoding.ASCII.GetString(result);
        }

        static bool IsSevenBitClean(string text)
        {
            return (bool)Transcode("IsSevenBitClean", new[] { typeof(string) }, text);
        }

        static string Body(WebForm form)
        {
            return Encoding.UTF8.GetString(form.data);
        }

        static string Boundary(WebForm form)
        {
            string type = (string)form.headers["Content-Type"];
            const string prefix = "multipart/form-data; boundary=\"";
            return type.StartsWith(prefix) && type.EndsWith("\"") ? type.Substring(prefix.Length, type.Length - prefix.Length - 1) : "";
        }

        public static void Forms(CaseTable t)
        {
            WebForm form = new WebForm();
            t.Text("a new form is URL-encoded", (string)form.headers["Content-Type"], "application/x-www-form-urlencoded");
            t.Equal("with that one header", form.headers.Count, 1);
            form.AddTextField("level", 5);
            form.AddTextField("player name", "Anna & Ben=1");
            t.Text("pairs joined by '&' and '=', escaped", Body(form), "level=5&player+name=Anna+%26+Ben%3D1");

            byte[] signature = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
            form.AddFileData("shot", signature);
            string boundary = Boundary(form);
            t.Equal("a file makes it multipart with a 40-character boundary", boundary.Length, 40);
            bool alphanumeric = true;
            foreach (char c in boundary)
                alphanumeric = alphanumeric && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
            t.True("drawn from digits and letters", alphanumeric);
            t.True("another form draws another boundary", Boundary(WithFile(new WebForm())) != boundary);

            string expected = "\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
                              + "Content-disposition: form-data; name=\"level\"\r\n\r\n5"
                              + "\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
                              + "Content-disposition: form-data; name=\"player name\"\r\n\r\nAnna & Ben=1"
                              + "\r\n--" + boundary + "\r\nContent-Type: application/octet-stream\r\n"
                              + "Content-disposition: form-data; name=\"shot\"; filename=\"shot.dat\"\r\n\r\n";
            byte[] data = form.data;
            t.Text("every entry switches to the multipart layout", Encoding.UTF8.GetString(data, 0, expected.Length), expected);
            t.Text("the eight signature bytes alone are no PNG",
                   BitConverter.ToString(data, expected.Length, 8), BitConverter.ToString(signature));
            t.Text("the body ends with the closing boundary", Encoding.UTF8.GetString(data, expected.Length + 8, data.Length - expected.Length - 8),
                   "\r\n--" + boundary + "--\r\n");

            WebForm picture = new WebForm();
            picture.AddFileData("shot", new byte[] { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00 });
            t.True("longer PNG contents are an image", Body(picture).Contains(
                "Content-Type: image/png\r\nContent-disposition: form-data; name=\"shot\"; filename=\"shot.png\"\r\n"));
            WebForm named = new WebForm();
            named.AddFileData("scores", new byte[] { 1 }, "scores.csv", "text/csv");
            t.True("a given name and type are used", Body(named).Contains(
                "Content-Type: text/csv\r\nContent-disposition: form-data; name=\"scores\"; filename=\"scores.csv\"\r\n"));
        }

        static WebForm WithFile(WebForm form)
        {
            form.AddFileData("f", new byte[] { 1 });
            return form;
        }

        public static void HeaderSafety(CaseTable t)
        {
            WebForm form = new WebForm();
            form.AddFileData("a\"b", new byte[] { 1 }, "x\".dat", "application/octet-stream");
            string body = Body(form);
            t.True("a quote in a field name becomes an encoded word", body.Contains("name=\"=?utf-8?Q?a=22b?=\""));
            t.True("and in a file name", body.Contains("filename=\"=?utf-8?Q?x=22.dat?=\""));
            WebForm accented = new WebForm();
            accented.AddFileData("größe", new byte[] { 1 }, "a.dat");
            t.True("a name beyond seven bits is an encoded word", Body(accented).Contains("name=\"=?utf-8?Q?gr=C3=B6=C3=9Fe?=\""));
            WebForm broken = new WebForm();
            broken.AddFileData("a\r\nX-Injected: 1", new byte[] { 1 }, "a.dat");
            t.True("a line break in a name cannot end the header", !Body(broken).Contains("\r\nX-Injected"));

            WebForm refused = new WebForm();
            t.Raises<ArgumentException>("a MIME type with CR is refused",
                                        () => refused.AddFileData("f", new byte[] { 1 }, "f.dat", "text/plain\r\nX: 1"));
            t.Raises<ArgumentException>("and one with LF", () => refused.AddFileData("f", new byte[] { 1 }, "f.dat", "text/plain\nX"));
            t.Text("nothing was added", (string)refused.headers["Content-Type"], "application/x-www-form-urlencoded");
            t.Equal("the body is empty", refused.data.Length, 0);
        }

        public static void Transcoding(CaseTable t)
        {
            t.Text("a space escapes to '+'", UrlEscape(" "), "+");
            t.Text("reserved characters escape in upper case", UrlEscape("%+&=?/#:@"), "%25%2B%26%3D%3F%2F%23%3A%40");
            t.Text("letters and digits stay", UrlEscape("Level-3_a.b"), "Level-3_a.b");
            t.Text("bytes beyond seven bits escape", UrlEscape("é"), "%C3%A9");
            t.Text("quoted-printable escapes '=', '_' and '?'", QuotedPrintableEscape("a=b_c?d e"), "a=3Db=5Fc=3Fd_e");
            t.Text("an escape with one digit at the end stays", UrlUnescapeBytes("ab%4"), "ab%4");
            t.Text("an escape with two digits decodes", UrlUnescapeBytes("%41%7e+"), "A~ ");
            t.Text("a digit that is no hexadecimal gives '?'", UrlUnescapeBytes("%4g"), "?");
            t.Text("round trip", (string)Transcode("UrlUnescape", new[] { typeof(string) }, UrlEscape("a b&c=é")), "a b&c=é");
            t.True("a tab is not seven-bit clean", !IsSevenBitClean("a\tb"));
            t.True("printable ASCII is", IsSevenBitClean("Level 3: ~ok"));
            t.True("a character beyond seven bits is not", !IsSevenBitClean("é"));
        }
    }
}
