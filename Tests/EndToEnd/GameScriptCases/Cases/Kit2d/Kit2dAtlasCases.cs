using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The kit's settings, atlases and geometry builder.
    public static class Kit2dAtlasCases
    {
        public static IEnumerator Settings(CaseTable t)
        {
            Kit2dRuntimeSettings first = Kit2dRuntimeSettings.Instance;
            t.True("two calls give one object", ReferenceEquals(first, Kit2dRuntimeSettings.Instance));
            t.True("LoadedInstance then finds the same", ReferenceEquals(Kit2dRuntimeSettings.LoadedInstance, first));
            float[] scales = { 1, 2, 4 };
            t.Equal("three default platforms", first.platforms.Length, 3);
            for (int i = 0; i < 3; i++)
                t.Exact("platform " + i + " scale", first.platforms[i].platformScale, scales[i]);
            t.True("FindPlatform of a default name", Kit2dRuntimeSettings.FindPlatform("2x") == first.platforms[1]);
            t.Equal("no assets", first.assets.Length, 0);
            t.True("an unlisted name loads nothing", Kit2dRuntimeSettings.LoadByName<Kit2dSpriteAtlas>("Nothing") == null);
            t.True("an unknown id loads nothing", Kit2dRuntimeSettings.LoadById<Kit2dSpriteAtlas>("Nothing") == null);
            string before = Kit2dRuntimeSettings.CurrentPlatform;
            Kit2dRuntimeSettings.CurrentPlatform = "2x";
            t.Text("the platform is stored", Kit2dRuntimeSettings.CurrentPlatform, "2x");
            Kit2dRuntimeSettings.CurrentPlatform = before;
            t.True("AlwaysFalse", !Kit2dRuntimeSettings.AlwaysFalse());
            yield return null;
        }

        public static IEnumerator Lookup(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] {
                Kit2dFixtures.Quad("a", 1, 1), Kit2dFixtures.Quad("b", 1, 1), Kit2dFixtures.Quad("a", 2, 2)
            }, Kit2dFixtures.NewMaterial("M"));
            t.True("an atlas without variants resolves to itself", atlas.ResolveVariant() == atlas);
            t.Equal("its entry count", atlas.EntryCount(), 3);
            t.Equal("a name's index", atlas.FindEntryIndex("b"), 1);
            t.Equal("a name listed twice gives its first index", atlas.FindEntryIndex("a"), 0);
            t.Equal("an unknown name gives 0", atlas.FindEntryIndex("zz"), 0);
            t.Equal("or the fallback", atlas.FindEntryIndex("zz", 7), 7);
            t.True("FindEntry of an unknown name is null", atlas.FindEntry("zz") == null);
            t.True("FindEntry of a known one", atlas.FindEntry("b") == atlas.entries[1]);
            t.Equal("FirstUsableIndex", atlas.FirstUsableIndex(), 0);

            Kit2dSpriteAtlas unnamed = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("", 1, 1), Kit2dFixtures.Quad("", 1, 1) },
                                                           Kit2dFixtures.NewMaterial("M"));
            t.Equal("all names empty: no usable index", unnamed.FirstUsableIndex(), -1);
            t.True("and no usable entry", unnamed.FirstUsableEntry() == null);
            int[] indices = { -1, 0, 1, 2 };
            foreach (int index in indices)
                t.True("IsUsableIndex " + index + " is false", !unnamed.IsUsableIndex(index));
            t.True("a named index is usable", atlas.IsUsableIndex(2));
            Object.DestroyImmediate(atlas.gameObject);
            Object.DestroyImmediate(unnamed.gameObject);
            yield return null;
        }

        public static IEnumerator Materials(CaseTable t)
        {
            Material first = Kit2dFixtures.NewMaterial("First");
            Material second = Kit2dFixtures.NewMaterial("Second");
            Material stray = Kit2dFixtures.NewMaterial("Stray");
            Kit2dSpriteEntry[] entries = { Kit2dFixtures.Quad("a", 1, 1), Kit2dFixtures.Quad("b", 1, 1), Kit2dFixtures.Quad("c", 1, 1) };
            Kit2dSpriteAtlas shared = Kit2dFixtures.Atlas(entries, null, first, second);
            entries[0].baseMaterial = second;
            entries[1].baseMaterial = second;
            entries[2].baseMaterial = stray;
            shared.AssignMaterialSlots();
            t.Equal("an entry takes its material's slot", entries[0].materialSlot, 2);
            t.Equal("a material not listed takes the first non-null slot", entries[2].materialSlot, 1);
            shared.ResolveVariant();
            t.True("without copies each entry draws its base material", entries[2].drawMaterial == stray);

            Kit2dSpriteEntry[] copied = { Kit2dFixtures.Quad("a", 1, 1), Kit2dFixtures.Quad("b", 1, 1) };
            Kit2dSpriteAtlas copying = Kit2dFixtures.Atlas(copied, first);
            copying.copyMaterials = true;
            copying.ResolveVariant();
            t.True("with copies two entries of one slot share one copy", copied[0].drawMaterial == copied[1].drawMaterial);
            t.True("which is not the original", copied[0].drawMaterial != first && copied[0].drawMaterial != null);
            Material copy = copied[0].drawMaterial;
            copying.ResolveVariant();
            t.True("materials are prepared once", copied[0].drawMaterial == copy);
            copying.ForgetVariant();
            copying.ResolveVariant();
            t.True("after ForgetVariant they are prepared again", copied[0].drawMaterial != copy);

            Kit2dSpriteAtlas empty = Kit2dFixtures.Atlas(new Kit2dSpriteEntry[0]);
            empty.AssignMaterialSlots();
            t.True("an atlas without materials logs an error", GameProbe.LogText().Contains("has no material"));
            Object.DestroyImmediate(shared.gameObject);
            Object.DestroyImmediate(copying.gameObject);
            Object.DestroyImmediate(empty.gameObject);
            yield return null;
        }

        public static IEnumerator Variants(CaseTable t)
        {
            Kit2dSpriteAtlas stub = Kit2dFixtures.Atlas(new Kit2dSpriteEntry[0]);
            stub.hasVariants = true;
            stub.variantPlatforms = new[] { "1x", "2x" };
            stub.variantAssets = new[] { "Missing Atlas 1x", "" };
            Kit2dRuntimeSettings.CurrentPlatform = "2x";
            t.True("a variant that cannot be loaded resolves to none", stub.ResolveVariant() == null);
            t.True("and is logged by name", GameProbe.LogText().Contains("\"Missing Atlas 1x\" cannot be loaded"));
            t.Equal("its entries count 0", stub.EntryCount(), 0);
            t.Equal("its lookups give the fallback", stub.FindEntryIndex("a", 4), 4);
            Kit2dRuntimeSettings.CurrentPlatform = "";
            Object.DestroyImmediate(stub.gameObject);
            yield return null;
        }

        static Kit2dSpriteEntry Square()
        {
            return Kit2dFixtures.Quad("square", 10, 10, new Rect(0, 0, 0.5f, 0.5f));
        }

        public static IEnumerator Geometry(CaseTable t)
        {
            Color32[] colors = new Color32[3];
            Kit2dSpriteGeometry.FillColors(colors, 1, 2, new Color(1, 0.5f, 0, 0.5f), true);
            t.Equal("premultiplied colours", colors[2], new Color32(127, 63, 0, 127));
            t.Equal("written from the start", colors[0], new Color32(0, 0, 0, 0));
            Kit2dSpriteGeometry.FillColors(colors, 0, 1, new Color(2, -1, 0.5f, 1), false);
            t.Equal("clamped and truncated", colors[0], new Color32(255, 0, 127, 255));

            Vector2[] anchors = {
                new Vector2(0, 3), new Vector2(2, 3), new Vector2(4, 3), new Vector2(0, 1), new Vector2(2, 1),
                new Vector2(4, 1), new Vector2(0, 0), new Vector2(2, 0), new Vector2(4, 0)
            };
            for (int i = 0; i < 9; i++)
                t.Exact("PixelAnchorOffset " + (Kit2dAnchorPoint)i, Kit2dSpriteGeometry.PixelAnchorOffset((Kit2dAnchorPoint)i, 4, 3), anchors[i]);
            t.Exact("PixelAnchorOffset (4, 5, 3)", Kit2dSpriteGeometry.PixelAnchorOffset((Kit2dAnchorPoint)4, 5, 3), new Vector2(2, 1));

            Kit2dSpriteEntry square = Square();
            int vertices, indices;
            Kit2dSpriteGeometry.CountRepeated(out vertices, out indices, square, new Vector2(25, 10));
            t.Equal("2.5 widths repeat over 3 columns", vertices, 12);
            Vector3[] positions = new Vector3[vertices];
            Vector2[] uvs = new Vector2[vertices];
            Vector3 centre, extents;
            Kit2dSpriteGeometry.WriteRepeatedGeometry(positions, uvs, 0, out centre, out extents, square, Vector3.One,
                                                      new Vector2(25, 10), Kit2dAnchorPoint.BottomLeft, 0, 0.5f);
            t.Exact("the first tile starts at the pivot", positions[0], Vector3.Zero);
            t.Exact("the third column covers half a tile", positions[9], new Vector3(25, 0, 0));
            t.Exact("with its uvs cut at half", uvs[9], new Vector2(0.25f, 0));
            t.Exact("the box", extents, new Vector3(12.5f, 5, 0.5f));

            Kit2dSpriteGeometry.CountCropped(out vertices, out indices, square);
            t.Equal("a quad crops to 4 vertices", vertices, 4);
            Vector3[] cropped = new Vector3[4];
            Vector2[] croppedUv = new Vector2[4];
            Kit2dSpriteGeometry.WriteCroppedGeometry(cropped, croppedUv, 0, out centre, out extents, square, Vector3.One, Vector2.Zero,
                                                     new Vector2(0.5f, 1), 0, 0.5f);
            t.Exact("the left half ends in the middle", cropped[3], new Vector3(0, 5, 0));
            t.Exact("its uvs too", croppedUv[3], new Vector2(0.25f, 0.5f));
            Kit2dSpriteEntry turned = Square();
            turned.turnMode = 1;
            Kit2dSpriteGeometry.WriteCroppedGeometry(cropped, croppedUv, 0, out centre, out extents, turned, Vector3.One, Vector2.Zero,
                                                     new Vector2(0.5f, 1), 0, 0.5f);
            t.Exact("a turned entry cuts v by the horizontal fraction", croppedUv[3], new Vector2(0.5f, 0.25f));

            Kit2dSpriteGeometry.CountNineSlice(out vertices, out indices, square, true);
            t.Equal("a hollow panel keeps 16 vertices", vertices, 16);
            t.Equal("and writes 48 indices", indices, 48);
            Kit2dSpriteEntry irregular = Square();
            irregular.vertexPositions = new Vector3[5];
            Kit2dSpriteGeometry.CountNineSlice(out vertices, out indices, irregular, false);
            t.Equal("no panel of an irregular entry", vertices + indices, 0);

            Vector3[] box = new Vector3[8];
            int[] boxIndices = new int[36];
            int[] mirroredIndices = new int[36];
            Kit2dSpriteGeometry.WriteBoxColliderMesh(box, boxIndices, 0, 0, 0, Vector3.Zero, Vector3.One, Matrix4x4.Identity, Vector3.One);
            Kit2dSpriteGeometry.WriteBoxColliderMesh(box, mirroredIndices, 0, 0, 0, Vector3.Zero, Vector3.One,
                                                     Matrix4x4.FromScale(new Vector3(-1, 1, 1)), Vector3.One);
            t.True("a mirrored box takes the other winding",
                   boxIndices[0] == mirroredIndices[0] && boxIndices[1] == mirroredIndices[2] && boxIndices[2] == mirroredIndices[1]);
            t.Exact("its corners pass the transform", box[7], new Vector3(-1, 1, 1));
            yield return null;
        }
    }
}
