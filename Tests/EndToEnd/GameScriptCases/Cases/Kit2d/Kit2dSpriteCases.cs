using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The sprite base through the plain sprite.
    public static class Kit2dSpriteCases
    {
        public static IEnumerator Index(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(10);
            Kit2dBasicSprite sprite = Kit2dFixtures.Sprite(atlas, 0);
            int[][] cases = { new[] { 1000, 9 }, new[] { -5, 0 }, new[] { 3, 3 } };
            foreach (int[] c in cases)
            {
                sprite.SpriteIndex = c[0];
                t.Equal("SpriteIndex " + c[0], sprite.SpriteIndex, c[1]);
                t.Exact("shows that entry", sprite.BuiltMesh.vertices[1], atlas.entries[c[1]].vertexPositions[1]);
            }
            sprite.BuiltMesh.colors32 = new Color32[4];
            sprite.SpriteIndex = 3;
            t.Equal("the same value does nothing, not even colours", sprite.BuiltMesh.colors32[0], new Color32(0, 0, 0, 0));

            Kit2dSpriteAtlas empty = Kit2dFixtures.Atlas(0);
            Kit2dBasicSprite none = Kit2dFixtures.Sprite(empty, 0);
            none.SpriteIndex = 4;
            t.Equal("an atlas without entries keeps index 0", none.SpriteIndex, 0);
            t.Equal("and shows nothing", none.BuiltMesh.vertexCount, 0);
            t.True("the active entry is none", none.ActiveEntry == null);

            t.True("SelectSprite by an unknown name fails", !sprite.SelectSprite("zz"));
            t.True("and logs", GameProbe.LogText().Contains("No sprite \"zz\""));
            t.True("SelectSprite by name", sprite.SelectSprite("s5") && sprite.SpriteIndex == 5);
            Kit2dSpriteAtlas other = Kit2dFixtures.Atlas(2);
            sprite.SelectSprite(other, 1);
            t.True("another atlas", sprite.Atlas == other && sprite.SpriteIndex == 1);
            t.True("its material", sprite.renderer.sharedMaterial == other.entries[1].drawMaterial);
            t.Equal("LookupSpriteIndex of an unknown name is 0", sprite.LookupSpriteIndex("zz"), 0);
            t.True("IsUsingAtlas", sprite.IsUsingAtlas(other) && !sprite.IsUsingAtlas(atlas));
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(none.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            Object.DestroyImmediate(other.gameObject);
            Object.DestroyImmediate(empty.gameObject);
            yield return null;
        }

        public static IEnumerator ScaleAndTint(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(2);
            Kit2dBasicSprite sprite = Kit2dFixtures.Sprite(atlas, 1);
            sprite.MeshScale = new Vector3(2, 3, 1);
            sprite.MirrorX = true;
            t.Exact("MirrorX", sprite.MeshScale, new Vector3(-2, 3, 1));
            t.True("reads back", sprite.MirrorX && !sprite.MirrorY);
            t.Exact("the mesh is mirrored", sprite.BuiltMesh.vertices[1], new Vector3(-2, -3, 0));
            sprite.MirrorX = false;
            t.Exact("and back", sprite.MeshScale, new Vector3(2, 3, 1));

            sprite.BuiltMesh.vertices = new Vector3[4];
            sprite.MeshScale = new Vector3(2, 3, 1.000001f);
            t.Exact("a scale change below the threshold refreshes nothing", sprite.BuiltMesh.vertices[1], Vector3.Zero);
            sprite.Tint = new Color(1, 1, 1, 1.000001f);
            sprite.Tint = new Color(1, 0, 0, 1);
            t.Equal("a tint rewrites the colours", sprite.BuiltMesh.colors32[2], new Color32(255, 0, 0, 255));
            t.Exact("and nothing else", sprite.BuiltMesh.vertices[1], Vector3.Zero);
            atlas.alphaPremultiplied = true;
            sprite.Tint = new Color(1, 1, 1, 0.5f);
            t.Equal("premultiplied by the atlas's flag", sprite.BuiltMesh.colors32[0], new Color32(127, 127, 127, 127));

            Camera main = Kit2dFixtures.OrthographicCamera("Main", 5);
            main.tag = "MainCamera";
            atlas.invBuildOrthoSize = 0.01f;
            sprite.MeshScale = new Vector3(-2, 0, 3);
            sprite.FitToPixels();
            t.Near("FitToPixels keeps the signs, 0 as positive", sprite.MeshScale, new Vector3(-0.05f, 0.05f, 0.05f), 1e-7f);
            Object.DestroyImmediate(main.gameObject);
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        public static IEnumerator Colliders(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(3);
            atlas.entries[2].collisionKind = (int)Kit2dCollisionKind.None;
            Kit2dBasicSprite sprite = Kit2dFixtures.Sprite(atlas, 1);
            BoxCollider box = sprite.GetComponent<BoxCollider>();
            t.True("a box entry adds a box", box != null);
            t.Exact("of the entry's half size", box.extents, new Vector3(1, 1, 0.5f));
            sprite.MeshScale = new Vector3(2, 1, 1);
            t.Exact("scaled with the sprite", box.extents, new Vector3(2, 1, 0.5f));
            sprite.SpriteIndex = 2;
            t.Exact("kind none parks the box far away", box.center, new Vector3(0, 0, -100000));
            t.Exact("with no volume", box.extents, Vector3.Zero);

            Kit2dSpriteEntry meshEntry = Kit2dFixtures.Quad("mesh", 1, 1);
            meshEntry.collisionKind = (int)Kit2dCollisionKind.Mesh;
            meshEntry.collisionPoints = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0) };
            meshEntry.collisionTrisFront = new[] { 0, 1, 2 };
            meshEntry.collisionTrisBack = new[] { 0, 2, 1 };
            Kit2dSpriteAtlas meshAtlas = Kit2dFixtures.Atlas(new[] { meshEntry }, Kit2dFixtures.NewMaterial("M"));
            GameObject go = Kit2dFixtures.SpriteObject("Mesh Sprite");
            go.SetActive(false);
            Kit2dBasicSprite mirrored = go.AddComponent<Kit2dBasicSprite>();
            mirrored.atlas = meshAtlas;
            mirrored.meshScale = new Vector3(-1, 1, 1);
            go.SetActive(true);
            MeshCollider collider = go.GetComponent<MeshCollider>();
            t.True("a mesh entry adds a mesh collider", collider != null && collider.sharedMesh != null);
            int[] triangles = collider.sharedMesh.triangles;
            t.True("mirrored on one axis it takes the back triangles", triangles.Length == 3 && triangles[1] == 2);
            t.Exact("of the scaled points", collider.sharedMesh.vertices[1], new Vector3(-1, 0, 0));

            GameObject bare = new GameObject("Bare");
            t.True("AttachTo with an unknown name returns null", Kit2dBasicSprite.AttachBasic(bare, atlas, "zz") == null);
            t.True("and adds no component", bare.GetComponent<Kit2dBasicSprite>() == null);
            Object.DestroyImmediate(bare);
            GameObject attached = Kit2dFixtures.SpriteObject("Attached");
            Kit2dBasicSprite byName = Kit2dBasicSprite.AttachBasic(attached, atlas, "s1");
            t.True("AttachTo by name", byName != null && byName.SpriteIndex == 1 && byName.MeshVertexCount() == 4);
            Object.DestroyImmediate(attached);
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            Object.DestroyImmediate(meshAtlas.gameObject);
            yield return null;
        }

        public static IEnumerator Plain(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(5);
            Kit2dBasicSprite sprite = Kit2dFixtures.Sprite(atlas, 7);
            t.Equal("waking past the entries shows entry 0", sprite.SpriteIndex, 0);
            t.Exact("built", sprite.BuiltMesh.vertices[1], atlas.entries[0].vertexPositions[1]);
            t.Equal("its triangles", sprite.BuiltMesh.triangles.Length, 6);
            t.Equal("no normals", sprite.BuiltMesh.normals.Length, 0);

            atlas.entries[1].vertexNormals = new[] { Vector3.Back, Vector3.Back, Vector3.Back, Vector3.Back };
            sprite.SpriteIndex = 1;
            t.Equal("an entry with normals gets them through the position refresh", sprite.BuiltMesh.normals.Length, 4);

            Material other = Kit2dFixtures.NewMaterial("Other");
            sprite.renderer.sharedMaterial = other;
            sprite.RefreshMaterial();
            t.True("RefreshMaterial puts the entry's material back", sprite.renderer.sharedMaterial == atlas.entries[1].drawMaterial);

            MeshFilter filter = sprite.GetComponent<MeshFilter>();
            filter.sharedMesh = null;
            sprite.Rebuild();
            t.True("Rebuild gives the mesh back to the filter", filter.sharedMesh == sprite.BuiltMesh);

            GameObject bare = Kit2dFixtures.SpriteObject("Bare");
            bare.SetActive(false);
            Kit2dBasicSprite unbuilt = bare.AddComponent<Kit2dBasicSprite>();
            t.Equal("no vertices before the first build", unbuilt.MeshVertexCount(), 0);
            unbuilt.atlas = atlas;
            unbuilt.RefreshGeometry();
            unbuilt.RefreshPositions();
            unbuilt.RefreshColors();
            t.Equal("a sprite that never woke is not built by the refreshes", unbuilt.MeshVertexCount(), 0);
            t.True("and has no mesh", unbuilt.BuiltMesh == null);
            GameObject empty = Kit2dFixtures.SpriteObject("Empty");
            Kit2dBasicSprite woken = empty.AddComponent<Kit2dBasicSprite>();
            woken.atlas = atlas;
            woken.RefreshPositions();
            woken.RefreshColors();
            t.Equal("nor is a woken one without vertices", woken.BuiltMesh.vertexCount, 0);
            Object.DestroyImmediate(empty);
            Object.DestroyImmediate(bare);
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }
    }
}
