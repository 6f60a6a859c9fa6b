namespace TamsoEngine
{
    // The images and placement of a lens flare.
    public sealed partial class Flare : Object
    {
    }
}
