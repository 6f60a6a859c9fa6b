namespace TamsoEngine
{
    // A texture of six square faces of a power-of-two size.
    public sealed partial class Cubemap : Texture
    {
        public Cubemap()
        {
        }

        public Cubemap(int size, TextureFormat format, bool mipmap)
        {
            Internal_Create(this, size, format, mipmap);
        }

        public Color[] GetPixels(CubemapFace face)
        {
            return GetPixels(face, 0);
        }

        public void SetPixels(Color[] colors, CubemapFace face)
        {
            SetPixels(colors, face, 0);
        }

        public void Apply(bool rebuildMips)
        {
            Apply(rebuildMips, false);
        }

        public void Apply()
        {
            Apply(true, false);
        }

        public void SmoothEdges()
        {
            SmoothEdges(1);
        }
    }
}
