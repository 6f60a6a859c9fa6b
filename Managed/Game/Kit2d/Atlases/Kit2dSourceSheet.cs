using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// A packed sheet an atlas source takes sprites from, with its build settings.
[Serializable]
public class Kit2dSourceSheet
{
    const string PlaceholderName = "(no sheet)";

    public Object sheetAsset;
    public int setting1;
    public int setting2;
    public int setting3;
    public int setting4 = 4;
    public int setting5;
    public Vector3 sheetScale = Vector3.One;
    // Not copied or compared.
    public bool unusedFlag;
    public bool flag1;
    public int setting6;
    public int setting7;
    public int setting8;
    public int setting9;
    public int setting10;
    public int setting11;
    public int setting12;

    public string DisplayName
    {
        get { return sheetAsset != null ? sheetAsset.name : PlaceholderName; }
    }

    public void TakeFrom(Kit2dSourceSheet other)
    {
        sheetAsset = other.sheetAsset;
        setting1 = other.setting1;
        setting2 = other.setting2;
        setting3 = other.setting3;
        setting4 = other.setting4;
        setting5 = other.setting5;
        sheetScale = other.sheetScale;
        flag1 = other.flag1;
        setting6 = other.setting6;
        setting7 = other.setting7;
        setting8 = other.setting8;
        setting9 = other.setting9;
        setting10 = other.setting10;
        setting11 = other.setting11;
        setting12 = other.setting12;
    }

    public bool SameAs(Kit2dSourceSheet other)
    {
        return sheetAsset == other.sheetAsset && setting1 == other.setting1 && setting2 == other.setting2
               && setting3 == other.setting3 && setting4 == other.setting4 && setting5 == other.setting5
               && sheetScale == other.sheetScale && flag1 == other.flag1 && setting6 == other.setting6
               && setting7 == other.setting7 && setting8 == other.setting8 && setting9 == other.setting9
               && setting10 == other.setting10 && setting11 == other.setting11 && setting12 == other.setting12;
    }
}
