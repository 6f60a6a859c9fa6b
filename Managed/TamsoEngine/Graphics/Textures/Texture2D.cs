using System;

namespace TamsoEngine
{
    // A two-dimensional texture; one made by a script is readable, its pixels held in memory and
    // put on the device by Apply.
    public sealed partial class Texture2D : Texture
    {
        public Texture2D()
        {
        }

        public Texture2D(int width, int height)
        {
            Internal_Create(this, width, height, TextureFormat.ARGB32, true, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, format, mipmap, false, IntPtr.Zero);
        }

        public Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear)
        {
            Internal_Create(this, width, height, format, mipmap, linear, IntPtr.Zero);
        }

        // Samples the device texture of the handle when it is not zero.
        public Texture2D(int width, int height, TextureFormat format, bool mipmap, bool linear, IntPtr nativeTex)
        {
            Internal_Create(this, width, height, format, mipmap, linear, nativeTex);
        }

        public static Texture2D CreateExternalTexture(int width, int height, TextureFormat format, bool mipmap, bool linear,
                                                      IntPtr nativeTex)
        {
            return new Texture2D(width, height, format, mipmap, linear, nativeTex);
        }

        public void SetPixels(Color[] colors)
        {
            SetPixels(colors, 0);
        }

        // The whole level: width and height shifted by the level's low five bits, at least 1.
        public void SetPixels(Color[] colors, int level)
        {
            int blockW = Math.Max(1, width >> level);
            int blockH = Math.Max(1, height >> level);
            SetPixels(0, 0, blockW, blockH, colors, level);
        }

        public void SetPixels(int x, int y, int blockW, int blockH, Color[] colors)
        {
            SetPixels(x, y, blockW, blockH, colors, 0);
        }

        public void SetPixels32(Color32[] colors)
        {
            SetPixels32(colors, 0);
        }

        public Color[] GetPixels()
        {
            return GetPixels(0);
        }

        public Color[] GetPixels(int level)
        {
            int blockW = Math.Max(1, width >> level);
            int blockH = Math.Max(1, height >> level);
            return GetPixels(0, 0, blockW, blockH, level);
        }

        public Color[] GetPixels(int x, int y, int blockW, int blockH)
        {
            return GetPixels(x, y, blockW, blockH, 0);
        }

        public Color32[] GetPixels32()
        {
            return GetPixels32(0);
        }

        public void Apply(bool rebuildMips)
        {
            Apply(rebuildMips, false);
        }

        public void Apply()
        {
            Apply(true, false);
        }

        // Keeps the format and the mip-map setting.
        public bool Resize(int width, int height)
        {
            return Internal_ResizeWH(width, height);
        }

        public Rect[] PackTextures(Texture2D[] textures, int padding, int maxSize)
        {
            return PackTextures(textures, padding, maxSize, false);
        }

        public Rect[] PackTextures(Texture2D[] textures, int padding)
        {
            return PackTextures(textures, padding, 2048, false);
        }

        public void ReadPixels(Rect source, int destX, int destY)
        {
            ReadPixels(source, destX, destY, true);
        }
    }
}
