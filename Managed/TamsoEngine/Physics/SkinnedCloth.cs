namespace TamsoEngine
{
    // Cloth that follows the skinned mesh of its game object within per-vertex limits.
    public partial class SkinnedCloth : Cloth
    {
        public void SetEnabledFading(bool enabled)
        {
            SetEnabledFading(enabled, 0.5f);
        }
    }
}
