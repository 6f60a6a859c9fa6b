using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One character of a font: where its glyph lies in the font's texture and its quad relative
    // to the pen, in pixels.
    [StructLayout(LayoutKind.Sequential)]
    public struct CharacterInfo
    {
        // The character code.
        public int index;
        // In the texture, 0 to 1.
        public Rect uv;
        // x right, y up from the pen.
        public Rect vert;
        // The pen's advance.
        public float width;
        // 0 for the font's own size.
        public int size;
        public FontStyle style;
        // Stored turned by 90 degrees in the texture.
        public bool flipped;
    }
}
