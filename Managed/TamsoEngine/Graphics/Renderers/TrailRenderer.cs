namespace TamsoEngine
{
    // Leaves a fading ribbon behind its moving game object.
    public sealed partial class TrailRenderer : Renderer
    {
    }
}
