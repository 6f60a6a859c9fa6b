using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Nine-slice, cropped and repeat sprites.
    public static class Kit2dPanelCases
    {
        static T Woken<T>(Kit2dSpriteAtlas atlas) where T : Kit2dSpriteBase
        {
            GameObject go = Kit2dFixtures.SpriteObject(typeof(T).Name);
            go.SetActive(false);
            T sprite = go.AddComponent<T>();
            sprite.atlas = atlas;
            go.SetActive(true);
            return sprite;
        }

        public static IEnumerator NineSlice(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("panel", 10, 10) }, Kit2dFixtures.NewMaterial("M"));
            GameObject bare = Kit2dFixtures.SpriteObject("Unwoken");
            bare.SetActive(false);
            Kit2dNineSliceSprite unwoken = bare.AddComponent<Kit2dNineSliceSprite>();
            t.Equal("16 vertices before the first build", unwoken.MeshVertexCount(), 16);
            unwoken.Hollow = true;
            t.True("Hollow without a mesh does nothing", unwoken.BuiltMesh == null);
            Object.DestroyImmediate(bare);

            Kit2dNineSliceSprite panel = Woken<Kit2dNineSliceSprite>(atlas);
            Mesh mesh = panel.BuiltMesh;
            t.Exact("a new panel is 50 × 50 texels", panel.PanelSize, new Vector2(50, 50));
            t.True("with edges of 0.2 and its pivot bottom left",
                   panel.edgeLeft == 0.2f && panel.edgeTop == 0.2f && panel.Pivot == Kit2dAnchorPoint.BottomLeft);
            t.Equal("nine cells", mesh.triangles.Length, 54);
            t.Exact("its far corner", mesh.vertices[15], new Vector3(50, 50, 0));
            t.Exact("the corner cells keep the entry's edge size", mesh.vertices[5], new Vector3(2, 2, 0));
            mesh.vertices = new Vector3[16];
            mesh.colors32 = new Color32[16];
            panel.Hollow = true;
            t.Equal("hollow: eight cells", mesh.triangles.Length, 48);
            t.Exact("positions untouched", mesh.vertices[15], Vector3.Zero);
            t.Equal("colours untouched", mesh.colors32[0], new Color32(0, 0, 0, 0));
            panel.SetEdges(0.2f, 0.2f, 0.2f, 0.2f);
            t.Exact("SetEdges with the current values does nothing", mesh.vertices[15], Vector3.Zero);

            panel.KeepBoxCollider = true;
            BoxCollider box = panel.GetComponent<BoxCollider>();
            t.True("KeepBoxCollider adds a box", box != null);
            t.Exact("of the panel's half size, half a unit deep", box.extents, new Vector3(25, 25, 0.5f));
            t.Exact("centred on the panel at z 0", box.center, new Vector3(25, 25, 0));
            box.extents = Vector3.One;
            panel.SetEdges(0.1f, 0.2f, 0.2f, 0.2f);
            t.Exact("SetEdges with one change rewrites positions", mesh.vertices[5], new Vector3(1, 2, 0));
            t.Exact("but not the collider", box.extents, Vector3.One);
            panel.KeepBoxCollider = false;
            yield return null;
            t.True("turned off, the box is destroyed", panel.GetComponent<BoxCollider>() == null);
            panel.KeepBoxCollider = true;
            t.True("on again, a new one", panel.GetComponent<BoxCollider>() != null);

            Kit2dSpriteEntry odd = Kit2dFixtures.Quad("odd", 10, 10);
            odd.vertexPositions = new Vector3[6];
            Kit2dSpriteAtlas oddAtlas = Kit2dFixtures.Atlas(new[] { odd }, Kit2dFixtures.NewMaterial("M"));
            GameProbe.ClearLog();
            Kit2dNineSliceSprite collapsed = Woken<Kit2dNineSliceSprite>(oddAtlas);
            t.True("an entry of more than one quad gives 16 vertices at the origin",
                   collapsed.BuiltMesh.vertexCount == 16 && collapsed.BuiltMesh.vertices[15] == Vector3.Zero);
            t.True("without an error", !GameProbe.LogText().Contains("Nine-slice"));

            object[][] legacy = {
                new object[] { new Vector3(5, 10, 0), Kit2dAnchorPoint.BottomLeft },
                new object[] { Vector3.Zero, Kit2dAnchorPoint.Center },
                new object[] { new Vector3(-5, -10, 0), Kit2dAnchorPoint.TopRight },
                new object[] { new Vector3(3, 3, 0), Kit2dAnchorPoint.Center },
            };
            foreach (object[] c in legacy)
            {
                Kit2dSpriteEntry entry = Kit2dFixtures.Quad("legacy", 10, 20);
                entry.fullBounds = new[] { (Vector3)c[0], new Vector3(10, 20, 0) };
                entry.texelWorldSize = new Vector2(0.1f, 0.1f);
                Kit2dSpriteAtlas legacyAtlas = Kit2dFixtures.Atlas(new[] { entry }, Kit2dFixtures.NewMaterial("M"));
                GameObject go = Kit2dFixtures.SpriteObject("Legacy");
                go.SetActive(false);
                Kit2dNineSliceSprite old = go.AddComponent<Kit2dNineSliceSprite>();
                old.atlas = legacyAtlas;
                old.fromLegacyScale = true;
                old.meshScale = new Vector3(2, 3, 1);
                GameProbe.ClearLog();
                go.SetActive(true);
                t.Equal("legacy bounds at " + c[0] + " convert to", old.Pivot, (Kit2dAnchorPoint)c[1]);
                t.Near("and a panel of the scaled size", new Vector3(old.PanelSize.x, old.PanelSize.y, 0), new Vector3(200, 600, 0), 1e-3f);
                t.Exact("at scale one", old.MeshScale, Vector3.One);
                if (c[0].Equals(new Vector3(3, 3, 0)))
                    t.True("an unrecognised pivot logs an error", GameProbe.LogText().Contains("legacy pivot is not recognised"));
                Object.DestroyImmediate(go);
                Object.DestroyImmediate(legacyAtlas.gameObject);
            }
            Object.DestroyImmediate(collapsed.gameObject);
            Object.DestroyImmediate(panel.gameObject);
            Object.DestroyImmediate(oddAtlas.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
        }

        public static IEnumerator Cropped(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("picture", 10, 10) }, Kit2dFixtures.NewMaterial("M"));
            Kit2dCroppedSprite sprite = Woken<Kit2dCroppedSprite>(atlas);
            t.Exact("the whole entry", sprite.SpriteMesh.vertices[3], new Vector3(5, 5, 0));
            sprite.ClipUpperRight = new Vector2(0.5f, 1);
            t.Exact("its left half", sprite.SpriteMesh.vertices[3], new Vector3(0, 5, 0));
            t.Exact("its uvs too", sprite.SpriteMesh.uv[3], new Vector2(0.5f, 1));
            t.Exact("ClipRegion", sprite.ClipRegion, new Rect(0, 0, 0.5f, 1));
            sprite.SpriteMesh.vertices = new Vector3[4];
            sprite.ClipUpperRight = new Vector2(0.5f, 1.000001f);
            t.Exact("a change within the threshold does not rebuild", sprite.SpriteMesh.vertices[3], Vector3.Zero);
            t.Exact("without a box the depth is centred at 0, half a unit", sprite.ClipBoxExtents, new Vector3(2.5f, 5, 0.5f));
            sprite.BoxFollowsClip = true;
            BoxCollider box = sprite.GetComponent<BoxCollider>();
            t.True("boxFollowsClip adds a box sized to the visible part", box != null && box.extents == new Vector3(2.5f, 5, 0.5f));
            t.Exact("over it", box.center, new Vector3(-2.5f, 0, 0));
            sprite.BoxFollowsClip = false;
            yield return null;
            t.True("off, the box is destroyed", sprite.GetComponent<BoxCollider>() == null);

            Kit2dSpriteEntry odd = Kit2dFixtures.Quad("odd", 10, 10);
            odd.vertexPositions = new Vector3[5];
            Kit2dSpriteAtlas oddAtlas = Kit2dFixtures.Atlas(new[] { odd }, Kit2dFixtures.NewMaterial("M"));
            Kit2dCroppedSprite degenerate = Woken<Kit2dCroppedSprite>(oddAtlas);
            t.True("an entry of more than 4 positions draws a degenerate quad",
                   degenerate.SpriteMesh.vertexCount == 4 && degenerate.SpriteMesh.vertices[3] == Vector3.Zero);
            Object.DestroyImmediate(degenerate.gameObject);
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(oddAtlas.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
        }

        public static IEnumerator Repeat(CaseTable t)
        {
            Kit2dSpriteEntry tile = Kit2dFixtures.Quad("tile", 2.5f, 2.5f);
            tile.texelWorldSize = new Vector2(0.25f, 0.25f);
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] { tile }, Kit2dFixtures.NewMaterial("M"));
            GameObject bare = Kit2dFixtures.SpriteObject("Unbuilt");
            bare.SetActive(false);
            Kit2dRepeatSprite unbuilt = bare.AddComponent<Kit2dRepeatSprite>();
            t.Equal("no vertices before the first build", unbuilt.MeshVertexCount(), 0);
            Object.DestroyImmediate(bare);

            Kit2dRepeatSprite sprite = Woken<Kit2dRepeatSprite>(atlas);
            t.True("a new sprite fills 50 × 50 texels from the bottom left without a box",
                   sprite.AreaSize == new Vector2(50, 50) && sprite.Pivot == Kit2dAnchorPoint.BottomLeft
                   && sprite.GetComponent<BoxCollider>() == null);
            t.Equal("5 × 5 tiles: vertices", sprite.TileMesh.vertexCount, 100);
            t.Equal("indices", sprite.TileMesh.triangles.Length, 150);
            Vector3[] before = sprite.TilePositions;
            sprite.AreaSize = new Vector2(55, 50);
            t.Equal("55 texels wide: 6 columns", sprite.TileMesh.vertexCount, 120);
            t.Equal("indices", sprite.TileMesh.triangles.Length, 180);
            t.Exact("the sixth at half width", sprite.TileMesh.vertices[21], new Vector3(13.75f, 0, 0));
            t.Exact("its uvs cut at half", sprite.TileMesh.uv[21], new Vector2(0.5f, 0));
            t.True("a new tile count replaces the arrays", !ReferenceEquals(before, sprite.TilePositions));
            before = sprite.TilePositions;
            sprite.AreaSize = new Vector2(54, 50);
            t.True("the same count reuses them", ReferenceEquals(before, sprite.TilePositions));

            sprite.TileMesh.vertices = new Vector3[120];
            sprite.Tint = Color.Red;
            t.Equal("a tint rewrites the colours", sprite.TileMesh.colors32[7], new Color32(255, 0, 0, 255));
            t.Exact("only", sprite.TileMesh.vertices[21], Vector3.Zero);

            GameObject late = Kit2dFixtures.SpriteObject("Late");
            late.SetActive(false);
            Kit2dRepeatSprite first = late.AddComponent<Kit2dRepeatSprite>();
            late.SetActive(true);
            first.atlas = atlas;
            first.RefreshColors();
            t.Equal("RefreshColors before any build builds fully", first.TileMesh.vertexCount, 100);
            sprite.WantsBox = true;
            t.Exact("a box over the whole area", sprite.GetComponent<BoxCollider>().extents, new Vector3(6.75f, 6.25f, 0.5f));
            Object.DestroyImmediate(late);
            Object.DestroyImmediate(sprite.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }
    }
}
