namespace TamsoEngine
{
    // How the level's lightmaps were baked.
    public enum LightmapsMode
    {
        Single = 0,
        Dual = 1,
        Directional = 2
    }

    // One lightmap of the level and its indirect map; either may be null.
    public sealed class LightmapData
    {
        // Read and written by the engine by name.
        internal Texture2D m_Lightmap;
        internal Texture2D m_IndirectLightmap;

        public Texture2D lightmap
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }

        public Texture2D indirectLightmap
        {
            get { return m_IndirectLightmap; }
            set { m_IndirectLightmap = value; }
        }

        // The map seen from far: a second name of lightmap.
        public Texture2D lightmapFar
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }
    }

    // The lightmaps, lightmap mode, baked colour space and light probes of the loaded level.
    public sealed partial class LightmapSettings : Object
    {
    }

    // The baked light probes of a level: their positions, their nine spherical-harmonics
    // coefficients per colour channel, and their interpolation at a point.
    public sealed partial class LightProbes : Object
    {
    }
}
