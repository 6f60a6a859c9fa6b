namespace TamsoEngine
{
    // Immediate drawing from scripts.
    public sealed partial class Graphics
    {
    }
}
