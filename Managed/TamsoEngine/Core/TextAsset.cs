namespace TamsoEngine
{
    // A text or a block of bytes stored as an asset. Text assets come from loading; one made with
    // its constructor has no engine object behind it.
    public partial class TextAsset : Object
    {
        public override string ToString()
        {
            return text;
        }
    }
}
