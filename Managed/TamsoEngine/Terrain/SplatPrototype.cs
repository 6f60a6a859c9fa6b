namespace TamsoEngine
{
    // One texture layer of a terrain: its texture, its normal map and how it tiles in world units.
    public sealed class SplatPrototype
    {
        private Texture2D m_Texture;
        private Texture2D m_NormalMap;
        private Vector2 m_TileSize = new Vector2(15f, 15f);
        private Vector2 m_TileOffset = new Vector2(0f, 0f);

        public Texture2D texture { get { return m_Texture; } set { m_Texture = value; } }
        public Texture2D normalMap { get { return m_NormalMap; } set { m_NormalMap = value; } }
        public Vector2 tileSize { get { return m_TileSize; } set { m_TileSize = value; } }
        public Vector2 tileOffset { get { return m_TileOffset; } set { m_TileOffset = value; } }
    }
}
