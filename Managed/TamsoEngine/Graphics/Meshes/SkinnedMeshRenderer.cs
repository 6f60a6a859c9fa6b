namespace TamsoEngine
{
    // The bones that move one vertex of a skinned mesh; Auto takes the quality settings'.
    public enum SkinQuality
    {
        Auto = 0,
        Bone1 = 1,
        Bone2 = 2,
        Bone4 = 4
    }

    // Draws its mesh deformed by bones and blend-shape weights.
    public partial class SkinnedMeshRenderer : Renderer
    {
        // Retired: normals are always skinned, so this reads true and ignores what is set.
        public bool skinsNormals
        {
            get { return true; }
            set { }
        }
    }
}
