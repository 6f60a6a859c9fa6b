namespace TamsoEngine
{
    // One placed tree, laid out as the engine keeps it and copied whole: its position normalized
    // over the terrain (0..1 on each axis), its scales, its colours as bytes, its prototype and
    // the distance the tree renderer last measured from the camera.
    public partial struct TreeInstance
    {
        private Vector3 m_Position;
        private float m_WidthScale;
        private float m_HeightScale;
        private Color32 m_Color;
        private Color32 m_LightmapColor;
        private int m_Index;
        private float m_CameraDistance;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public float widthScale { get { return m_WidthScale; } set { m_WidthScale = value; } }
        public float heightScale { get { return m_HeightScale; } set { m_HeightScale = value; } }
        // Stored as bytes: each channel clamped to 0..1.
        public Color color { get { return m_Color; } set { m_Color = value; } }
        public Color lightmapColor { get { return m_LightmapColor; } set { m_LightmapColor = value; } }
        // The tree prototype's index.
        public int index { get { return m_Index; } set { m_Index = value; } }
        // Written by the tree renderer as it draws.
        public float cameraDistance { get { return m_CameraDistance; } set { m_CameraDistance = value; } }
    }
}
