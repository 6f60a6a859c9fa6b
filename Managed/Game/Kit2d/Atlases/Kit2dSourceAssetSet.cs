using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// A set of four source assets an atlas source builds from, with its settings.
[Serializable]
public class Kit2dSourceAssetSet
{
    const string PlaceholderName = "(incomplete set)";
    const string WithThirdSuffix = " (+)";

    public bool enabled;
    public Object assetA;
    public Object assetB;
    public Object assetC;
    public Object assetD;
    public bool flag1;
    public bool flag2;
    public int setting1;
    public int setting2;
    public bool flag3;
    public int setting3 = 1;

    public string DisplayName
    {
        get
        {
            if (assetA == null || assetB == null)
                return PlaceholderName;
            return assetC != null ? assetA.name + WithThirdSuffix : assetA.name;
        }
    }

    public bool IsComplete
    {
        get { return enabled && assetA != null && assetB != null && assetC != null && assetD != null; }
    }

    public void TakeFrom(Kit2dSourceAssetSet other)
    {
        enabled = other.enabled;
        assetA = other.assetA;
        assetB = other.assetB;
        assetC = other.assetC;
        assetD = other.assetD;
        flag1 = other.flag1;
        flag2 = other.flag2;
        setting1 = other.setting1;
        setting2 = other.setting2;
        flag3 = other.flag3;
        setting3 = other.setting3;
    }
}
