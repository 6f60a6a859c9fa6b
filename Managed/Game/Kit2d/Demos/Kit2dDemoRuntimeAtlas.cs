using TamsoEngine;
using Object = TamsoEngine.Object;

// Demo: sprites made at run time from a texture, from parts of it, from named regions and from a
// packed-sheet description. Each button first destroys the sprite and atlas it made before.
public class Kit2dDemoRuntimeAtlas : MonoBehaviour
{
    public Texture sourceTexture;
    public Texture descriptionTexture;
    public TextAsset descriptionText;
    public Object ownedObject;
    public Kit2dBasicSprite spawnedSprite;
    public Kit2dSpriteAtlas spawnedAtlas;

    static readonly Rect Part = new Rect(79, 243, 215, 200);
    static readonly Vector2 PartAnchor = new Vector2(107.5f, 100);

    void OnGUI()
    {
        Kit2dAtlasScale scale = Kit2dAtlasScale.FromHeight(5, 640);
        GUILayout.BeginHorizontal();
        GUILayout.BeginVertical("box");
        GUILayout.Label("From a texture");
        // A scene without the texture or the description shows their headings only.
        if (sourceTexture != null)
        {
            Rect whole = new Rect(0, 0, sourceTexture.width, sourceTexture.height);
            if (GUILayout.Button("Whole texture"))
                SpawnRegion(scale, whole, new Vector2(whole.width / 2, whole.height / 2));
            if (GUILayout.Button("Part of it"))
                SpawnRegion(scale, Part, PartAnchor);
            if (GUILayout.Button("Named regions"))
                SpawnNamedRegions(scale, whole);
        }
        GUILayout.EndVertical();
        GUILayout.BeginVertical("box");
        GUILayout.Label("From a description");
        if (descriptionText != null && GUILayout.Button("Sheet"))
            SpawnSheet(scale);
        GUILayout.EndVertical();
        GUILayout.EndHorizontal();
    }

    void OnDestroy()
    {
        if (ownedObject != null)
            Destroy(ownedObject);
    }

    void OnDisable()
    {
    }

    public void ClearSpawned()
    {
        if (spawnedSprite != null)
            Destroy(spawnedSprite.gameObject);
        if (spawnedAtlas != null)
            Destroy(spawnedAtlas.gameObject);
    }

    public void SpawnRegion(Kit2dAtlasScale scale, Rect region, Vector2 anchor)
    {
        ClearSpawned();
        GameObject go = Kit2dBasicSprite.SpawnBasicFromTexture(sourceTexture, scale, region, anchor);
        spawnedSprite = go != null ? go.GetComponent<Kit2dBasicSprite>() : null;
        spawnedAtlas = spawnedSprite != null ? spawnedSprite.atlas : null;
    }

    public void SpawnNamedRegions(Kit2dAtlasScale scale, Rect whole)
    {
        ClearSpawned();
        string[] names = { "A", "B", "C" };
        Rect[] regions = { Part, new Rect(256, 0, 64, 64), whole };
        Vector2[] anchors = { PartAnchor, new Vector2(0, 64), new Vector2(0, 64) };
        spawnedAtlas = Kit2dSpriteAtlas.FromTexture(sourceTexture, scale, names, regions, anchors);
        if (spawnedAtlas == null)
            return;
        spawnedSprite = SpriteAt(null, new Vector3(-1, 0, 0), 0);
        SpriteAt(spawnedSprite.transform, new Vector3(2, 0, 0), spawnedAtlas.FindEntryIndex("B"));
    }

    public void SpawnSheet(Kit2dAtlasScale scale)
    {
        ClearSpawned();
        spawnedAtlas = Kit2dSpriteAtlas.FromDescription(scale, descriptionText.text, descriptionTexture);
        if (spawnedAtlas == null)
            return;
        spawnedSprite = SpriteAt(null, new Vector3(-1, 0, 0), spawnedAtlas.FindEntryIndex("hero"));
        string[] others = { "gem", "coin", "key" };
        Vector3[] places = { new Vector3(2, 0, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
        for (int i = 0; i < others.Length; i++)
            SpriteAt(spawnedSprite.transform, places[i], spawnedAtlas.FindEntryIndex(others[i]));
    }

    Kit2dBasicSprite SpriteAt(Transform parent, Vector3 localPosition, int entry)
    {
        GameObject go = new GameObject("Runtime sprite");
        go.transform.parent = parent;
        go.transform.localPosition = localPosition;
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Kit2dBasicSprite sprite = go.AddComponent<Kit2dBasicSprite>();
        sprite.SelectSprite(spawnedAtlas, entry);
        return sprite;
    }
}
