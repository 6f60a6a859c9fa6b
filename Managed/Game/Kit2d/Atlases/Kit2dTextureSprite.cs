using TamsoEngine;
using Object = TamsoEngine.Object;

// Turns one texture into a one-sprite atlas on its own object and shows it on the object's sprite.
// The atlas owns the material it makes; both go when the atlas is dropped or the object destroyed.
public class Kit2dTextureSprite : MonoBehaviour
{
    public const string SpriteName = "texture";
    public const string LabelPrefix = "Texture sprite ";

    public Texture sourceTexture;
    public Kit2dAtlasScale atlasScale = new Kit2dAtlasScale();
    Kit2dSpriteAtlas generatedAtlas;
    Kit2dSpriteBase shownSprite;
    public Kit2dAnchorPoint pivot = Kit2dAnchorPoint.Center;

    public Kit2dSpriteAtlas GeneratedAtlas
    {
        get { return generatedAtlas; }
    }

    public bool HasAtlas
    {
        get { return generatedAtlas != null; }
    }

    // The object's sprite; a plain one is added, with a message, when it has none.
    public Kit2dSpriteBase ShownSprite
    {
        get
        {
            if (shownSprite == null)
                shownSprite = GetComponent<Kit2dSpriteBase>();
            if (shownSprite == null)
            {
                Debug.LogMessage("Texture sprite " + name + " has no sprite to show its texture on; a plain sprite is added");
                if (GetComponent<MeshFilter>() == null)
                    gameObject.AddComponent<MeshFilter>();
                if (GetComponent<MeshRenderer>() == null)
                    gameObject.AddComponent<MeshRenderer>();
                shownSprite = gameObject.AddComponent<Kit2dBasicSprite>();
            }
            return shownSprite;
        }
    }

    void Awake()
    {
        MakeAtlas(atlasScale, sourceTexture, pivot);
    }

    void OnDestroy()
    {
        if (generatedAtlas != null)
            DestroyMaterialOf(generatedAtlas);
        if (renderer != null)
            renderer.material = null;
    }

    static void DestroyMaterialOf(Kit2dSpriteAtlas atlas)
    {
        Material material = atlas.entries.Length > 0 ? atlas.entries[0].baseMaterial : null;
        if (material != null)
            DestroyImmediate(material);
    }

    // Without a texture the old atlas goes and none is made; the sprite keeps what it showed.
    public void MakeAtlas(Kit2dAtlasScale scale, Texture texture, Kit2dAnchorPoint anchor)
    {
        DropAtlas();
        if (texture == null)
            return;
        atlasScale.TakeFrom(scale);
        sourceTexture = texture;
        pivot = anchor;
        Vector2 a = Kit2dSpriteGeometry.PixelAnchorOffset(anchor, texture.width, texture.height);
        Rect whole = new Rect(0, 0, texture.width, texture.height);
        generatedAtlas = Kit2dRuntimeAtlasBuilder.BuildAtlas(gameObject, texture, scale, new Vector2(texture.width, texture.height),
                                                             new[] { SpriteName }, new[] { whole }, null, new[] { a }, new[] { false });
        if (generatedAtlas == null)
            return;
        generatedAtlas.hideFlags = HideFlags.HideInInspector;
        string label = LabelPrefix + texture.name;
        generatedAtlas.sourceGuid = label;
        Material material = generatedAtlas.entries[0].baseMaterial;
        material.name = label;
        material.hideFlags = HideFlags.HideInInspector | HideFlags.DontSave;
        ShownSprite.SelectSprite(generatedAtlas, 0);
    }

    public void Remake()
    {
        DropAtlas();
        MakeAtlas(atlasScale, sourceTexture, pivot);
    }

    public void DropAtlas()
    {
        if (generatedAtlas == null)
            return;
        DestroyMaterialOf(generatedAtlas);
        DestroyImmediate(generatedAtlas);
        generatedAtlas = null;
    }
}
