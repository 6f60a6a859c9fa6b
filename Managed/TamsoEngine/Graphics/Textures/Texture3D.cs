namespace TamsoEngine
{
    // A volume texture: width x height x depth pixels of one uncompressed format.
    public sealed partial class Texture3D : Texture
    {
        public Texture3D()
        {
        }

        public Texture3D(int width, int height, int depth, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, width, height, depth, format, mipmap);
        }

        public Color[] GetPixels()
        {
            return GetPixels(0);
        }

        public void SetPixels(Color[] colors)
        {
            SetPixels(colors, 0);
        }

        public void Apply()
        {
            Apply(true);
        }
    }
}
