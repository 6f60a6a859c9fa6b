namespace TamsoEngine
{
    // One kind of grass or small mesh a terrain plants: a texture drawn as grass quads, or the mesh
    // of a prefab, with its size range, its colours and how it is drawn.
    public sealed class DetailPrototype
    {
        private GameObject m_Prototype;
        private Texture2D m_PrototypeTexture;
        private Color m_HealthyColor = new Color(67f / 255f, 249f / 255f, 42f / 255f, 1f);
        private Color m_DryColor = new Color(205f / 255f, 188f / 255f, 26f / 255f, 1f);
        private float m_MinWidth = 1f;
        private float m_MaxWidth = 2f;
        private float m_MinHeight = 1f;
        private float m_MaxHeight = 2f;
        private float m_NoiseSpread = 0.1f;
        private float m_BendFactor = 0.1f;
        private int m_RenderMode = (int)DetailRenderMode.WavingMesh;
        private int m_UsePrototypeMesh;

        public GameObject prototype { get { return m_Prototype; } set { m_Prototype = value; } }
        public Texture2D prototypeTexture { get { return m_PrototypeTexture; } set { m_PrototypeTexture = value; } }
        public float minWidth { get { return m_MinWidth; } set { m_MinWidth = value; } }
        public float maxWidth { get { return m_MaxWidth; } set { m_MaxWidth = value; } }
        public float minHeight { get { return m_MinHeight; } set { m_MinHeight = value; } }
        public float maxHeight { get { return m_MaxHeight; } set { m_MaxHeight = value; } }
        // The scale of the noise that chooses between the healthy and the dry colour.
        public float noiseSpread { get { return m_NoiseSpread; } set { m_NoiseSpread = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
        public Color healthyColor { get { return m_HealthyColor; } set { m_HealthyColor = value; } }
        public Color dryColor { get { return m_DryColor; } set { m_DryColor = value; } }
        public DetailRenderMode renderMode { get { return (DetailRenderMode)m_RenderMode; } set { m_RenderMode = (int)value; } }
        // Whether the prefab's mesh is planted in place of grass quads of the texture.
        public bool usePrototypeMesh { get { return m_UsePrototypeMesh != 0; } set { m_UsePrototypeMesh = value ? 1 : 0; } }
    }
}
