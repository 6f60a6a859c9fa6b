namespace TamsoEngine
{
    // One kind of tree a terrain plants: its prefab and how strongly the wind bends it.
    public sealed class TreePrototype
    {
        private GameObject m_Prefab;
        private float m_BendFactor;

        public GameObject prefab { get { return m_Prefab; } set { m_Prefab = value; } }
        public float bendFactor { get { return m_BendFactor; } set { m_BendFactor = value; } }
    }
}
