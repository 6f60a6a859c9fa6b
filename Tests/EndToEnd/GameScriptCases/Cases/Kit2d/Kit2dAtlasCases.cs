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

        // A new entry, and the values kept with it for the tools, which survive the atlas's copy.
        public static IEnumerator Entry(CaseTable t)
        {
            Kit2dSpriteEntry fresh = new Kit2dSpriteEntry();
            t.Equal("a new entry has six triangle indices", fresh.triangleIndices.Length, 6);
            t.True("and the tools' values at their defaults", Kit2dFixtures.HasToolDefaults(fresh));
            Kit2dSpriteEntry kept = Kit2dFixtures.Quad("kept", 2, 2);
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] { kept }, Kit2dFixtures.NewMaterial("Kept"));
            kept.sourceData = atlas.primaryMaterial;
            kept.sourceRegionSet = true;
            kept.sourceRegionX = 1;
            kept.sourceRegionY = 2;
            kept.sourceRegionWidth = 3;
            kept.sourceRegionHeight = 4;
            kept.collisionConvex = true;
            kept.collisionToolFlag = true;
            kept.collisionKind = (int)Kit2dCollisionKind.Mesh;
            Kit2dSpriteAtlas copy = ((GameObject)Object.CloneObject(atlas.gameObject)).GetComponent<Kit2dSpriteAtlas>();
            Kit2dSpriteEntry copied = copy.entries[0];
            t.True("a copy of the atlas keeps them", copied != kept && copied.sourceData == atlas.primaryMaterial && copied.sourceRegionSet
                   && copied.sourceRegionX == 1 && copied.sourceRegionY == 2 && copied.sourceRegionWidth == 3
                   && copied.sourceRegionHeight == 4 && copied.collisionToolFlag);
            t.True("and the values around them", copied.baseMaterial == atlas.primaryMaterial && copied.collisionConvex
                   && copied.collisionKind == (int)Kit2dCollisionKind.Mesh && copied.collisionPoints.Length == 2);
            Object.DestroyImmediate(copy.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        // An atlas that only redirects to the variant assets of the platforms "1x" and "2x".
        static Kit2dSpriteAtlas Stub(string assetOf1x, string assetOf2x)
        {
            Kit2dSpriteAtlas stub = Kit2dFixtures.Atlas(new Kit2dSpriteEntry[0]);
            stub.hasVariants = true;
            stub.variantPlatforms = new[] { "1x", "2x" };
            stub.variantAssets = new[] { assetOf1x, assetOf2x };
            return stub;
        }

        public static IEnumerator Variants(CaseTable t)
        {
            Kit2dSpriteAtlas stub = Stub("Missing Atlas 1x", "");
            Kit2dRuntimeSettings.CurrentPlatform = "2x";
            t.True("a variant that cannot be loaded resolves to none", stub.ResolveVariant() == null);
            t.True("and is logged by name", GameProbe.LogText().Contains("\"Missing Atlas 1x\" cannot be loaded"));
            t.Equal("its entries count 0", stub.EntryCount(), 0);
            t.Equal("its lookups give the fallback", stub.FindEntryIndex("a", 4), 4);
            Kit2dRuntimeSettings.CurrentPlatform = "";
            Object.DestroyImmediate(stub.gameObject);
            yield return null;
        }

        // A reference asset in the resources under the identifier, standing for the target.
        static Kit2dAssetRef AddReference(string id, Object target)
        {
            Kit2dAssetRef reference = ScriptableObject.CreateInstance<Kit2dAssetRef>();
            reference.target = target;
            GameProbe.AddResource(Kit2dRuntimeSettings.AssetRefFolder + id, reference);
            return reference;
        }

        static Kit2dAssetEntry Listed(string name, string id)
        {
            return new Kit2dAssetEntry { assetName = name, assetId = id };
        }

        // The settings' loaders and an atlas's variants, over reference assets of the resources.
        public static IEnumerator VariantLoading(CaseTable t)
        {
            Kit2dRuntimeSettings settings = Kit2dRuntimeSettings.Instance;
            Kit2dAssetEntry[] listedBefore = settings.assets;
            string platformBefore = Kit2dRuntimeSettings.CurrentPlatform;
            Kit2dSpriteAtlas small = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("a", 1, 1) }, Kit2dFixtures.NewMaterial("Small"));
            Kit2dSpriteAtlas large = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("b", 2, 2), Kit2dFixtures.Quad("a", 2, 2) },
                                                         Kit2dFixtures.NewMaterial("Large"));
            Material material = Kit2dFixtures.NewMaterial("Not An Atlas");
            Kit2dAssetRef[] references = { AddReference("small-id", small), AddReference("large-id", large),
                                           AddReference("material-id", material) };
            settings.assets = new[] { Listed("Twice", "large-id"), Listed("Twice", "small-id"), Listed("Atlas 1x", "small-id"),
                                      Listed("Atlas 2x", "large-id") };
            t.True("LoadById finds the reference's target", Kit2dRuntimeSettings.LoadById<Kit2dSpriteAtlas>("small-id") == small);
            t.True("LoadByName of a name listed twice takes the first entry", Kit2dRuntimeSettings.LoadByName<Kit2dSpriteAtlas>("Twice") == large);
            t.True("LoadById of a target of another type gives none", Kit2dRuntimeSettings.LoadById<Kit2dSpriteAtlas>("material-id") == null);
            t.True("which loads as its own type", Kit2dRuntimeSettings.LoadById<Material>("material-id") == material);

            Kit2dSpriteAtlas stub = Stub("Atlas 1x", "Atlas 2x");
            Kit2dRuntimeSettings.CurrentPlatform = "2x";
            t.True("a stub atlas resolves to the variant of the current platform", stub.ResolveVariant() == large);
            t.Equal("its lookups read the variant", stub.EntryCount(), 2);
            t.Equal("by name too", stub.FindEntryIndex("a"), 1);
            Kit2dRuntimeSettings.CurrentPlatform = "1x";
            t.True("the variant is kept while the platform changes", stub.ResolveVariant() == large);
            stub.ForgetVariant();
            t.True("after ForgetVariant the other platform's variant is used", stub.ResolveVariant() == small);
            t.Equal("and its entries", stub.FindEntryIndex("a", 5), 0);

            foreach (string id in new[] { "small-id", "large-id", "material-id" })
                GameProbe.RemoveResource(Kit2dRuntimeSettings.AssetRefFolder + id);
            foreach (Kit2dAssetRef reference in references)
                Object.DestroyImmediate(reference);
            settings.assets = listedBefore;
            Kit2dRuntimeSettings.CurrentPlatform = platformBefore;
            foreach (Kit2dSpriteAtlas atlas in new[] { stub, small, large })
                Object.DestroyImmediate(atlas.gameObject);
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

            // name, scale, first element written, whether normal and tangent arrays are given,
            // whether the entry has normals and tangents
            object[][] plain = {
                new object[] { "at unit scale", Vector3.One, 0, true, true },
                new object[] { "with a mirrored scale", new Vector3(-1, 2, 1), 1, true, true },
                new object[] { "without normal and tangent arrays", new Vector3(2, 2, 2), 2, false, true },
                new object[] { "of an entry without normals and tangents", Vector3.One, 1, true, false },
            };
            Vector3 unwrittenNormal = new Vector3(7, 7, 7);
            Vector4 unwrittenTangent = new Vector4(7, 7, 7, 7);
            foreach (object[] row in plain)
            {
                string name = "WritePlainGeometry " + (string)row[0];
                Vector3 scale = (Vector3)row[1];
                int start = (int)row[2];
                bool arrays = (bool)row[3];
                bool lit = (bool)row[4];
                Kit2dSpriteEntry entry = Square();
                entry.vertexNormals = lit ? new[] { Vector3.Back, Vector3.Back, Vector3.Forward, Vector3.Back } : null;
                entry.vertexTangents = lit ? new[] { Vector4.Zero, Vector4.Zero, new Vector4(1, 0, 0, -1), Vector4.Zero } : null;
                Vector3[] written = new Vector3[6];
                Vector2[] writtenUv = new Vector2[6];
                Vector3[] normals = arrays ? new Vector3[6] : null;
                Vector4[] tangents = arrays ? new Vector4[6] : null;
                for (int i = 0; arrays && i < 6; i++)
                {
                    normals[i] = unwrittenNormal;
                    tangents[i] = unwrittenTangent;
                }
                Kit2dSpriteGeometry.WritePlainGeometry(written, writtenUv, normals, tangents, start, entry, scale);
                Vector3 corner = entry.vertexPositions[3];
                t.Exact(name + ": positions scaled component by component", written[start + 3],
                        new Vector3(corner.x * scale.x, corner.y * scale.y, corner.z * scale.z));
                t.Exact(name + ": from the start", written[start], Vector3.Scale(entry.vertexPositions[0], scale));
                t.Exact(name + ": texture coordinates copied", writtenUv[start + 3], entry.texCoords[3]);
                if (arrays)
                {
                    t.Exact(name + ": normals copied where the entry has them", normals[start + 2], lit ? Vector3.Forward : unwrittenNormal);
                    t.Exact(name + ": tangents copied where the entry has them", tangents[start + 2],
                            lit ? new Vector4(1, 0, 0, -1) : unwrittenTangent);
                }
                if (start > 0)
                {
                    t.Exact(name + ": nothing before the start", written[start - 1], Vector3.Zero);
                    if (arrays)
                        t.Exact(name + ": no normal before the start", normals[start - 1], unwrittenNormal);
                }
            }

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
