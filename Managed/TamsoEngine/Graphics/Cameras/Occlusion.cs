namespace TamsoEngine
{
    // Marks where the level's occlusion data was computed.
    public sealed partial class OcclusionArea : Component
    {
        public OcclusionArea()
        {
        }
    }

    // A door of the level's occlusion data: closed, it hides what lies behind it.
    public sealed partial class OcclusionPortal : Component
    {
        public OcclusionPortal()
        {
        }
    }
}
