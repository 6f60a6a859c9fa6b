namespace TamsoEngine
{
    // A text or a block of bytes stored as an asset.
    public class TextAsset : Object
    {
    }
}
