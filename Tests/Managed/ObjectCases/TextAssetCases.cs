using System;
using System.Text;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The contents of text assets read as text and as bytes.
    public static class TextAssetCases
    {
        static string Bytes(byte[] bytes)
        {
            return BitConverter.ToString(bytes);
        }

        public static void Contents(CaseTable t)
        {
            TextAsset empty = ObjectProbe.NewTextAsset("Empty", new byte[0]);
            t.Text("an empty asset reads as the empty text", empty.text, "");
            t.Equal("and as no bytes", empty.bytes.Length, 0);

            byte[] stored = { 0x61, 0x62, 0x63, 0x00, 0x64, 0x65, 0x66 };
            TextAsset nul = ObjectProbe.NewTextAsset("WithNul", stored);
            t.Text("the text ends at the first NUL byte", nul.text, "abc");
            t.Text("the bytes hold all of them", Bytes(nul.bytes), Bytes(stored));

            TextAsset marked = ObjectProbe.NewTextAsset("Marked", new byte[] { 0xEF, 0xBB, 0xBF, 0x41 });
            t.Equal("a byte-order mark stays as its character", marked.text.Length, 2);
            t.Equal("first in the text", (int)marked.text[0], 0xFEFF);
            t.Text("and its bytes stay in the bytes", Bytes(marked.bytes), "EF-BB-BF-41");

            TextAsset utf8 = ObjectProbe.NewTextAsset("Accented", Encoding.UTF8.GetBytes("Übergang"));
            t.Text("UTF-8 text decodes", utf8.text, "Übergang");
            t.Text("ToString is the text", utf8.ToString(), "Übergang");
        }

        public static void InvalidText(CaseTable t)
        {
            ObjectProbe.ClearLog();
            TextAsset invalid = ObjectProbe.NewTextAsset("Levels", new byte[] { 0xFF });
            t.Text("bytes that are not UTF-8 read as the empty text", invalid.text, "");
            t.True("and the error names the asset", ObjectProbe.LogText().Contains("'Levels'"));
            t.Text("its bytes are still there", Bytes(invalid.bytes), "FF");
            ObjectProbe.ClearLog();
            t.Text("valid text logs nothing", ObjectProbe.NewTextAsset("Fine", new byte[] { 0x41 }).text, "A");
            t.Text("the log after valid text", ObjectProbe.LogText(), "");
        }

        public static void FreshResults(CaseTable t)
        {
            TextAsset asset = ObjectProbe.NewTextAsset("Fresh", Encoding.UTF8.GetBytes("1,0,2"));
            string first = asset.text;
            string second = asset.text;
            t.True("two reads give equal texts", first == second);
            t.True("that are separate strings", !Object.ReferenceEquals(first, second));
            byte[] bytes = asset.bytes;
            bytes[0] = 0x39;
            t.Text("changing the returned bytes leaves the asset", asset.text, "1,0,2");
            t.True("each read of the bytes is a new array", !Object.ReferenceEquals(asset.bytes, asset.bytes));
        }

        public static void MissingAsset(CaseTable t)
        {
            TextAsset constructed = new TextAsset();
            t.Raises<NullReferenceException>("the text of a constructed asset", "", () => { string read = constructed.text; });
            t.Raises<NullReferenceException>("its bytes", "", () => { byte[] read = constructed.bytes; });
            TextAsset destroyed = ObjectProbe.NewTextAsset("Gone", new byte[] { 0x41 });
            Object.DestroyImmediate(destroyed, true);
            t.Raises<NullReferenceException>("the text of a destroyed asset", "", () => { string read = destroyed.text; });
        }
    }
}
