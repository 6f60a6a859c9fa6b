namespace TamsoEngine
{
    // The quality settings as scripts see them.
    public sealed partial class QualitySettings : Object
    {
    }
}
