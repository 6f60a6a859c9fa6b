namespace TamsoEngine
{
    // Merges the meshes of renderers that never move into a few shared meshes.
    public sealed partial class StaticBatchingUtility
    {
    }
}
