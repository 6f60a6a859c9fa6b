using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

// The sprites of one or more texture pages with their materials, stored as an asset. An atlas
// with variants only redirects to the variant asset of the current platform; every lookup goes
// through the effective atlas, ResolveVariant.
public class Kit2dSpriteAtlas : MonoBehaviour
{
    public Kit2dSpriteEntry[] entries;
    Dictionary<string, int> nameIndex;
    public Material primaryMaterial;
    public Material[] materialList;
    Material[] materialCopies;
    public Texture[] texturePages;
    public string sourceName = "";
    public string sourceGuid = "";
    public Object sourceData;
    public Object sourceCollection;
    public string[] variantPlatforms = new string[0];
    public string[] variantAssets = new string[0];
    Kit2dSpriteAtlas loadedVariant;
    public int formatVersion;
    bool materialSlotsReady;
    public bool copyMaterials;
    public bool alphaPremultiplied;
    public float invBuildOrthoSize = 1.0f;
    public float halfBuildHeight = 1.0f;
    public int buildStamp;
    public bool hasVariants;
    public bool ownsMaterials;

    // An atlas made at run time from named rectangles of the texture.
    public static Kit2dSpriteAtlas FromTexture(Texture texture, Kit2dAtlasScale scale, string[] names, Rect[] regions, Vector2[] anchors)
    {
        return Kit2dRuntimeAtlasBuilder.BuildFromRegions(texture, scale, names, regions, anchors);
    }

    // An atlas made at run time from a packed-sheet text over the texture; none when it is malformed.
    public static Kit2dSpriteAtlas FromDescription(Kit2dAtlasScale scale, string text, Texture texture)
    {
        return Kit2dRuntimeAtlasBuilder.BuildFromSheetText(scale, text, texture);
    }

    public bool OwnsMaterials
    {
        get { return ownsMaterials; }
        set { ownsMaterials = value; }
    }

    // The atlas the lookups read, its materials prepared: the variant of the current platform, or
    // this atlas. Looked up once; ForgetVariant makes the next call look again. A variant that
    // cannot be loaded is logged and resolves to none.
    public Kit2dSpriteAtlas ResolveVariant()
    {
        if (loadedVariant == null)
        {
            if (!hasVariants)
            {
                loadedVariant = this;
            }
            else
            {
                string variantName = ChooseVariantName();
                loadedVariant = variantName.Length > 0 ? Kit2dRuntimeSettings.LoadByName<Kit2dSpriteAtlas>(variantName) : null;
                if (loadedVariant == null)
                {
                    Debug.LogErrorMessage("Sprite atlas " + name + ": its variant \"" + variantName + "\" cannot be loaded", this);
                    return null;
                }
            }
        }
        loadedVariant.PrepareMaterials();
        return loadedVariant;
    }

    // The asset of the current platform, else the first variant's.
    string ChooseVariantName()
    {
        string platform = Kit2dRuntimeSettings.CurrentPlatform;
        string chosen = "";
        int listed = variantPlatforms != null ? variantPlatforms.Length : 0;
        for (int i = 0; i < listed; i++)
        {
            if (string.CompareOrdinal(variantPlatforms[i], platform) == 0)
            {
                chosen = i < variantAssets.Length ? variantAssets[i] : "";
                break;
            }
        }
        if (string.IsNullOrEmpty(chosen))
            chosen = variantAssets != null && variantAssets.Length > 0 ? variantAssets[0] : "";
        return chosen ?? "";
    }

    // The entries of the effective atlas; none when it cannot be resolved.
    Kit2dSpriteEntry[] EffectiveEntries()
    {
        Kit2dSpriteAtlas effective = ResolveVariant();
        return effective != null && effective.entries != null ? effective.entries : new Kit2dSpriteEntry[0];
    }

    public int EntryCount()
    {
        return EffectiveEntries().Length;
    }

    public int FindEntryIndex(string spriteName)
    {
        return FindEntryIndex(spriteName, 0);
    }

    public int FindEntryIndex(string spriteName, int fallback)
    {
        Kit2dSpriteAtlas effective = ResolveVariant();
        if (effective == null || spriteName == null)
            return fallback;
        effective.BuildNameIndex();
        int index;
        return effective.nameIndex.TryGetValue(spriteName, out index) ? index : fallback;
    }

    public Kit2dSpriteEntry FindEntry(string spriteName)
    {
        int index = FindEntryIndex(spriteName, -1);
        return index == -1 ? null : EffectiveEntries()[index];
    }

    // Names map to their first index; empty names are entered like the others.
    public void BuildNameIndex()
    {
        if (nameIndex != null)
            return;
        Kit2dSpriteEntry[] own = entries ?? new Kit2dSpriteEntry[0];
        nameIndex = new Dictionary<string, int>(own.Length);
        for (int i = 0; i < own.Length; i++)
        {
            string key = own[i] != null && own[i].spriteName != null ? own[i].spriteName : "";
            if (!nameIndex.ContainsKey(key))
                nameIndex.Add(key, i);
        }
    }

    public Kit2dSpriteEntry FirstUsableEntry()
    {
        int index = FirstUsableIndex();
        return index < 0 ? null : EffectiveEntries()[index];
    }

    public bool IsUsableIndex(int index)
    {
        Kit2dSpriteEntry[] effective = EffectiveEntries();
        return 0 <= index && index < effective.Length && effective[index] != null && effective[index].IsUsable();
    }

    public int FirstUsableIndex()
    {
        Kit2dSpriteEntry[] effective = EffectiveEntries();
        for (int i = 0; i < effective.Length; i++)
        {
            if (effective[i] != null && effective[i].IsUsable())
                return i;
        }
        return -1;
    }

    // Each entry's slot in the material list: its base material's, else the first material's.
    public void AssignMaterialSlots()
    {
        Kit2dSpriteAtlas effective = ResolveVariant();
        if (effective == null || effective.materialSlotsReady)
            return;
        int first = -1;
        Dictionary<Material, int> slots = new Dictionary<Material, int>();
        Material[] list = effective.materialList ?? new Material[0];
        for (int i = 0; i < list.Length; i++)
        {
            if (list[i] == null)
                continue;
            if (first == -1)
                first = i;
            slots[list[i]] = i;
        }
        if (first == -1)
        {
            Debug.LogErrorMessage("Sprite atlas " + effective.name + " has no material to give its sprites", effective);
        }
        else
        {
            foreach (Kit2dSpriteEntry entry in effective.entries ?? new Kit2dSpriteEntry[0])
            {
                int slot;
                entry.materialSlot = entry.baseMaterial != null && slots.TryGetValue(entry.baseMaterial, out slot) ? slot : first;
            }
        }
        effective.materialSlotsReady = true;
    }

    // Once: every entry's draw material, the base material or the atlas's private copy of it.
    public void PrepareMaterials()
    {
        if (materialCopies != null)
            return;
        if (entries == null)
            entries = new Kit2dSpriteEntry[0];
        if (materialList == null)
            materialList = new Material[0];
        materialCopies = new Material[materialList.Length];
        if (copyMaterials)
        {
            for (int i = 0; i < materialList.Length; i++)
                materialCopies[i] = materialList[i] != null ? CloneObject(materialList[i]) as Material : null;
            foreach (Kit2dSpriteEntry entry in entries)
            {
                int slot = entry.materialSlot;
                entry.drawMaterial = 0 <= slot && slot < materialCopies.Length ? materialCopies[slot] : null;
            }
        }
        else
        {
            foreach (Kit2dSpriteEntry entry in entries)
                entry.drawMaterial = entry.baseMaterial;
        }
    }

    // The effective atlas's private copy of that material of its list; null when it lists no such
    // material or makes no copies.
    public Material CopyOfMaterial(Material material)
    {
        Kit2dSpriteAtlas effective = ResolveVariant();
        if (effective == null || material == null)
            return null;
        for (int i = 0; i < effective.materialList.Length; i++)
        {
            if (effective.materialList[i] == material)
                return i < effective.materialCopies.Length ? effective.materialCopies[i] : null;
        }
        return null;
    }

    // Back to unresolved: the next ResolveVariant reads the platform and prepares materials again.
    public void ForgetVariant()
    {
        if (hasVariants && loadedVariant != null)
            loadedVariant = null;
        materialCopies = null;
    }

    public void ReleaseTextures()
    {
        Kit2dSpriteAtlas effective = ResolveVariant();
        if (effective == null || effective.texturePages == null)
            return;
        foreach (Texture page in effective.texturePages)
            Resources.UnloadAsset((Texture2D)page);
    }

    void OnDestroy()
    {
        if (ownsMaterials)
        {
            foreach (Material material in materialList ?? new Material[0])
            {
                if (material != null)
                    DestroyImmediate(material);
            }
        }
        else if (copyMaterials && materialCopies != null)
        {
            foreach (Material copy in materialCopies)
            {
                if (copy != null)
                    DestroyImmediate(copy);
            }
        }
        ForgetVariant();
    }
}
