using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One textured GUI rectangle to draw: where, what part of which texture, its nine-slice
    // borders, tint and material. Native code reads it in place through a mirror of this layout.
    [StructLayout(LayoutKind.Sequential)]
    internal struct InternalDrawTextureArguments
    {
        public Rect screenRect;
        public Texture texture;
        public Rect sourceRect;
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material mat;
    }
}
