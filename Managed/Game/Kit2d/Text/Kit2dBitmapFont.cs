using System.Collections.Generic;
using TamsoEngine;

// The font asset of the kit's text: the glyph table (by character code, or through the glyph
// index), the kerning pairs, the metrics the layout needs and the material that draws the font
// texture. Like an atlas it can redirect to a per-platform variant, and draw with a private copy
// of its material or with the copy of the atlas it was built into.
public class Kit2dBitmapFont : MonoBehaviour
{
    public Kit2dFontChar[] glyphs = new Kit2dFontChar[0];
    public List<int> glyphKeys = new List<int>();
    public List<Kit2dFontChar> glyphValues = new List<Kit2dFontChar>();
    public string[] variantPlatforms = new string[0];
    public string[] variantAssets = new string[0];
    Kit2dBitmapFont loadedVariant;
    public Kit2dSpriteAtlas sourceAtlas;
    Dictionary<int, Kit2dFontChar> glyphIndex;
    public Kit2dKerningPair[] kerningPairs = new Kit2dKerningPair[0];
    public Material fontMaterial;
    Material drawMaterial;
    // A material preparation that found no material is not tried again until ForgetVariant.
    bool materialMissing;
    public int formatVersion;
    public float lineHeight;
    public bool hasVariants;
    public bool copyMaterial;
    public bool channelPacked;
    public bool alphaPremultiplied;
    public bool useGlyphIndex;
    public bool hasGradientTexture;
    public int gradientCount = 1;
    public Vector2 texelWorldSize;
    public float invBuildOrthoSize = 1.0f;
    public float halfBuildHeight = 1.0f;

    public Material DrawMaterial
    {
        get { return drawMaterial; }
    }

    // The effective font, its material prepared; null while a variant cannot be loaded.
    public Kit2dBitmapFont ResolveVariant()
    {
        if (loadedVariant != null && (loadedVariant.drawMaterial != null || loadedVariant.materialMissing))
            return loadedVariant;
        if (hasVariants)
        {
            string variantName = ChooseVariantName();
            loadedVariant = Kit2dRuntimeSettings.LoadById<Kit2dBitmapFont>(variantName);
            if (loadedVariant == null)
            {
                Debug.LogErrorMessage("Bitmap font " + name + ": its variant \"" + variantName + "\" cannot be loaded", this);
                return null;
            }
        }
        else
        {
            loadedVariant = this;
        }
        loadedVariant.PrepareMaterial();
        return loadedVariant;
    }

    string ChooseVariantName()
    {
        string platform = Kit2dRuntimeSettings.CurrentPlatform;
        string chosen = "";
        for (int i = 0; variantPlatforms != null && i < variantPlatforms.Length; i++)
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

    public void PrepareMaterial()
    {
        materialMissing = false;
        if (!copyMaterial)
        {
            drawMaterial = fontMaterial;
        }
        else if (sourceAtlas != null)
        {
            drawMaterial = sourceAtlas.CopyOfMaterial(fontMaterial);
            if (drawMaterial == null)
            {
                materialMissing = true;
                Debug.LogErrorMessage("Bitmap font " + name + ": the atlas " + sourceAtlas.name + " holds no copy of its material", this);
            }
        }
        else
        {
            drawMaterial = fontMaterial != null ? CloneObject(fontMaterial) as Material : null;
            if (drawMaterial != null)
                drawMaterial.hideFlags = HideFlags.DontSave;
        }
    }

    public void ForgetVariant()
    {
        if (hasVariants && loadedVariant != null)
            loadedVariant = null;
        drawMaterial = null;
        materialMissing = false;
    }

    public void BuildGlyphIndex()
    {
        if (!useGlyphIndex || glyphIndex != null)
            return;
        glyphIndex = new Dictionary<int, Kit2dFontChar>(glyphKeys.Count);
        for (int i = 0; i < glyphKeys.Count && i < glyphValues.Count; i++)
            glyphIndex[glyphKeys[i]] = glyphValues[i];
    }

    public void StoreGlyphIndex(Dictionary<int, Kit2dFontChar> index)
    {
        glyphKeys = new List<int>(index.Keys);
        glyphValues = new List<Kit2dFontChar>();
        foreach (int key in glyphKeys)
            glyphValues.Add(index[key]);
    }

    // The glyph of the character code; code 0's for a code the table lacks, null when it has none.
    public Kit2dFontChar GlyphOf(int code)
    {
        if (useGlyphIndex)
        {
            BuildGlyphIndex();
            Kit2dFontChar glyph;
            if (glyphIndex.TryGetValue(code, out glyph))
                return glyph;
            return glyphIndex.TryGetValue(0, out glyph) ? glyph : null;
        }
        if (glyphs == null || glyphs.Length == 0)
            return null;
        return glyphs[code >= 0 && code < glyphs.Length ? code : 0];
    }

    // The kerning after left when right follows it; 0 without a pair.
    public float KerningOf(int left, int right)
    {
        if (kerningPairs == null)
            return 0.0f;
        foreach (Kit2dKerningPair pair in kerningPairs)
        {
            if (pair != null && pair.leftCode == left && pair.rightCode == right)
                return pair.adjust;
        }
        return 0.0f;
    }

    void OnDestroy()
    {
        if (copyMaterial && sourceAtlas == null && drawMaterial != null)
            DestroyImmediate(drawMaterial);
    }
}
