using TamsoEngine;

namespace TamsoBench
{
    // The managed side of the texture benchmark: a texture, an array of its pixels, and a loop
    // that writes them through SetPixels32 and reads them back through GetPixels32.
    public static class TextureBench
    {
        public static Texture2D NewTexture(int side)
        {
            return new Texture2D(side, side, TextureFormat.RGBA32, false);
        }

        public static Color32[] Pixels(int side)
        {
            Color32[] pixels = new Color32[side * side];
            for (int i = 0; i < pixels.Length; i++)
                pixels[i] = new Color32((byte)i, (byte)(i >> 8), (byte)(i >> 16), 255);
            return pixels;
        }

        // The pixels read back, so that nothing can be left out.
        public static int RoundTrips(Texture2D texture, Color32[] pixels, int count)
        {
            int read = 0;
            for (int i = 0; i < count; i++)
            {
                texture.SetPixels32(pixels);
                read += texture.GetPixels32().Length;
            }
            return read;
        }
    }
}
