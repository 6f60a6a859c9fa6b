namespace TamsoEngine
{
    // The engine's GUI clip stack: each entry is the origin and clip area of what follows it.
    public sealed partial class GUIClip
    {
    }
}
