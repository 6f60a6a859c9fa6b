using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// The build settings of one sprite of an atlas source. Nothing reads them at run time but their
// own operations; the settings without a known role are kept, copied and compared as stored.
// Vectors compare by the engine's vector equality (squared distance below 1e-10).
[Serializable]
public class Kit2dSourceSprite
{
    public string sourceName = "";
    public Texture sourceTexture;
    public Object linkedObject;
    public Kit2dColliderOutline[] colliderOutlines = new Kit2dColliderOutline[0];
    public Kit2dColliderOutline[] extraOutlines;
    // Copied, not compared.
    public bool copiedFlag;
    public bool flag1;
    public Vector3 spriteScale = Vector3.One;
    public int setting1;
    public int pivotSetting = 4;
    public float value1;
    public float value2;
    public bool flag2;
    public bool flag3;
    public bool flag4;
    public int setting2 = 64;
    public int setting3;
    public int setting4;
    public int setting5;
    public int setting6;
    public bool flag5;
    public bool flag6;
    public int setting7;
    public int setting8;
    public int setting9;
    public bool flag7;
    public int setting10;
    public int setting11;
    public int setting12;
    public int setting13;
    public int setting14;
    public int setting15;
    public Vector2 point1;
    public Vector2 point2;
    public int setting16 = 1;
    public bool flag8;
    public bool flag9;
    public int setting17;

    public Kit2dSourceSprite Duplicate()
    {
        Kit2dSourceSprite copy = new Kit2dSourceSprite();
        copy.TakeFrom(this);
        return copy;
    }

    // The outline arrays are copied deeply; an absent one becomes empty.
    public void TakeFrom(Kit2dSourceSprite other)
    {
        sourceName = other.sourceName;
        sourceTexture = other.sourceTexture;
        linkedObject = other.linkedObject;
        colliderOutlines = CopyOutlines(other.colliderOutlines);
        extraOutlines = CopyOutlines(other.extraOutlines);
        copiedFlag = other.copiedFlag;
        flag1 = other.flag1;
        spriteScale = other.spriteScale;
        setting1 = other.setting1;
        pivotSetting = other.pivotSetting;
        value1 = other.value1;
        value2 = other.value2;
        flag2 = other.flag2;
        flag3 = other.flag3;
        flag4 = other.flag4;
        setting2 = other.setting2;
        setting3 = other.setting3;
        setting4 = other.setting4;
        setting5 = other.setting5;
        setting6 = other.setting6;
        flag5 = other.flag5;
        flag6 = other.flag6;
        setting7 = other.setting7;
        setting8 = other.setting8;
        setting9 = other.setting9;
        flag7 = other.flag7;
        setting10 = other.setting10;
        setting11 = other.setting11;
        setting12 = other.setting12;
        setting13 = other.setting13;
        setting14 = other.setting14;
        setting15 = other.setting15;
        point1 = other.point1;
        point2 = other.point2;
        setting16 = other.setting16;
        flag8 = other.flag8;
        flag9 = other.flag9;
        setting17 = other.setting17;
    }

    public bool SameAs(Kit2dSourceSprite other)
    {
        return sourceName == other.sourceName && sourceTexture == other.sourceTexture && linkedObject == other.linkedObject
               && SameOutlines(colliderOutlines, other.colliderOutlines) && SameOutlines(extraOutlines, other.extraOutlines)
               && flag1 == other.flag1 && spriteScale == other.spriteScale && setting1 == other.setting1
               && pivotSetting == other.pivotSetting && value1 == other.value1 && value2 == other.value2 && flag2 == other.flag2
               && flag3 == other.flag3 && flag4 == other.flag4 && setting2 == other.setting2 && setting3 == other.setting3
               && setting4 == other.setting4 && setting5 == other.setting5 && setting6 == other.setting6 && flag5 == other.flag5
               && flag6 == other.flag6 && setting7 == other.setting7 && setting8 == other.setting8 && setting9 == other.setting9
               && flag7 == other.flag7 && setting10 == other.setting10 && setting11 == other.setting11
               && setting12 == other.setting12 && setting13 == other.setting13 && setting14 == other.setting14
               && setting15 == other.setting15 && point1 == other.point1 && point2 == other.point2
               && setting16 == other.setting16 && flag8 == other.flag8 && flag9 == other.flag9 && setting17 == other.setting17;
    }

    static Kit2dColliderOutline[] CopyOutlines(Kit2dColliderOutline[] source)
    {
        if (source == null)
            return new Kit2dColliderOutline[0];
        Kit2dColliderOutline[] copy = new Kit2dColliderOutline[source.Length];
        for (int i = 0; i < source.Length; i++)
        {
            copy[i] = new Kit2dColliderOutline();
            copy[i].TakeFrom(source[i]);
        }
        return copy;
    }

    // Equal when both are absent, or both present with pairwise equal outlines.
    static bool SameOutlines(Kit2dColliderOutline[] a, Kit2dColliderOutline[] b)
    {
        if (a == null || b == null)
            return a == null && b == null;
        if (a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; i++)
        {
            if (!a[i].SameAs(b[i]))
                return false;
        }
        return true;
    }
}
