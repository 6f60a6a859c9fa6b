using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// An asset under a name: a per-platform target of an atlas source.
[Serializable]
public class Kit2dNamedAsset
{
    public string assetName = "";
    public Object asset;

    public bool IsComplete
    {
        get { return !string.IsNullOrEmpty(assetName) && asset != null; }
    }

    public void TakeFrom(Kit2dNamedAsset other)
    {
        assetName = other.assetName;
        asset = other.asset;
    }
}
