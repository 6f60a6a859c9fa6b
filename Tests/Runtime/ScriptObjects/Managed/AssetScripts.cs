using System.Collections;

namespace TamsoTests
{
    // Holds an engine object in a field the collection can only see through the managed heap.
    public class AssetHolder : TamsoEngine.MonoBehaviour
    {
        public TamsoEngine.Object held;
    }

    // A scriptable object that holds an engine object.
    public class AssetHolderAsset : TamsoEngine.ScriptableObject
    {
        public TamsoEngine.Object held;
    }
}
