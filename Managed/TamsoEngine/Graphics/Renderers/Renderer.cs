namespace TamsoEngine
{
    // What draws an object.
    public partial class Renderer : Component
    {
    }
}
