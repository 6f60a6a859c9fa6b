namespace TamsoEngine
{
    // Told when a dynamic font's texture has been made again, so that text laid out with its
    // old glyphs can be laid out anew.
    public delegate void FontTextureRebuildCallback();

    // A font asset: the GUI's styles and skins, text meshes and screen texts draw with one.
    public sealed partial class Font : Object
    {
        FontTextureRebuildCallback m_FontTextureRebuildCallback;

        public Font()
        {
            Internal_CreateFont(this, null);
        }

        public Font(string name)
        {
            Internal_CreateFont(this, name);
        }

        public void RequestCharactersInTexture(string characters, int size)
        {
            RequestCharactersInTexture(characters, size, FontStyle.Normal);
        }

        public void RequestCharactersInTexture(string characters)
        {
            RequestCharactersInTexture(characters, 0, FontStyle.Normal);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
        {
            return GetCharacterInfo(ch, out info, size, FontStyle.Normal);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info)
        {
            return GetCharacterInfo(ch, out info, 0, FontStyle.Normal);
        }

        public event FontTextureRebuildCallback fontTextureRebuildCallback
        {
            add { m_FontTextureRebuildCallback += value; }
            remove { m_FontTextureRebuildCallback -= value; }
        }

        // The callback as a whole.
        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        // The engine calls it when the font's texture was made again.
        void InvokeFontTextureRebuildCallback_Internal()
        {
            if (m_FontTextureRebuildCallback != null)
                m_FontTextureRebuildCallback();
        }
    }
}
