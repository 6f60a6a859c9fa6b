namespace TamsoEngine
{
    // How far the graphics device takes textures whose sides are not powers of two.
    public enum NPOTSupport
    {
        None = 0,
        Restricted = 1,
        Full = 2
    }

    // The kind of device the player runs on.
    public enum DeviceType
    {
        Unknown = 0,
        Handheld = 1,
        Console = 2,
        Desktop = 3
    }

    // What the device and its graphics hardware can do.
    public sealed partial class SystemInfo
    {
    }
}
