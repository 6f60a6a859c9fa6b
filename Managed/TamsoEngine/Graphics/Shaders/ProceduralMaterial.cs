namespace TamsoEngine
{
    // How much memory a procedural material's generation may keep between rebuilds.
    public enum ProceduralCacheSize
    {
        Tiny = 0,
        Medium = 1,
        Heavy = 2,
        NoLimit = 3,
        None = 4
    }

    // How much of the processor the generation thread may take; Half and AllNormalPriority run it
    // at normal priority, the others at the lowest.
    public enum ProceduralProcessorUsage
    {
        All = 0,
        One = 1,
        Half = 2,
        AllNormalPriority = 3
    }

    // What loading a procedural material does with its textures.
    public enum ProceduralLoadingBehavior
    {
        DoNothing = 0,
        Generate = 1,
        GenerateOnMainThread = 2,
        Baked = 3,
        CacheOnDisk = 4
    }

    // The kinds of input a procedural material has.
    public enum ProceduralPropertyType
    {
        Boolean = 0,
        Float = 1,
        Vector2 = 2,
        Vector3 = 3,
        Vector4 = 4,
        Color3 = 5,
        Color4 = 6,
        Enum = 7,
        Texture = 8
    }

    // What a generated texture holds.
    public enum ProceduralOutputType
    {
        Unknown = 0,
        Diffuse = 1,
        Normal = 2,
        Height = 3,
        Emission = 4,
        Specular = 5,
        Opacity = 6
    }

    // One input of a procedural material, as the engine describes it.
    public sealed class ProceduralPropertyDescription
    {
        public string name;
        public string label;
        public string group;
        public ProceduralPropertyType type;
        public bool hasRange;
        public float minimum;
        public float maximum;
        public float step;
        public string[] enumOptions;
    }

    // A material whose textures a procedural graph generates at run time from its inputs.
    // Procedural materials come from loading; the constructor makes a plain material.
    public sealed partial class ProceduralMaterial : Material
    {
        internal ProceduralMaterial() : base("")
        {
        }
    }

    // One generated output of a procedural material.
    public sealed partial class ProceduralTexture : Texture
    {
        internal ProceduralTexture()
        {
        }
    }
}
