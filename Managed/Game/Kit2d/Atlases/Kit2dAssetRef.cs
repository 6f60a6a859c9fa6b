using TamsoEngine;
using Object = TamsoEngine.Object;

// Stands in the resources for a variant asset, so that the asset loads only when it is asked for.
public class Kit2dAssetRef : ScriptableObject
{
    public Object target;
}
