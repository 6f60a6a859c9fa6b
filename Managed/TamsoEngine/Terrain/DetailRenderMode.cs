namespace TamsoEngine
{
    // How the instances of a detail prototype are drawn.
    public enum DetailRenderMode
    {
        // Camera-facing grass quads.
        Billboard = 0,
        // Lit meshes.
        LitMesh = 1,
        // Waving grass meshes.
        WavingMesh = 2
    }
}
