namespace TamsoEngine
{
    // A font asset: the GUI's styles and skins refer to one.
    public sealed partial class Font : Object
    {
    }
}
