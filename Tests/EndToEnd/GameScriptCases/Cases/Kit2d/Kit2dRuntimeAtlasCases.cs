using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Atlases made at run time: the scale settings, an entry's quad and bounds and the packed-sheet
    // text.
    public static class Kit2dRuntimeAtlasCases
    {
        static void Corners(CaseTable t, string name, Kit2dSpriteEntry entry, params float[] xy)
        {
            for (int i = 0; i < 4; i++)
                t.Near(name + ": corner " + i, entry.vertexPositions[i], new Vector3(xy[2 * i], xy[2 * i + 1], 0), 1e-6f);
        }

        public static IEnumerator Scale(CaseTable t)
        {
            Kit2dAtlasScale byScreen = new Kit2dAtlasScale();
            t.Exact("the default scale: 20 / 640 units per texel", byScreen.UnitsPerTexel, 0.03125f);
            t.Exact("the pixel camera's: 1", Kit2dAtlasScale.ForPixelCamera().UnitsPerTexel, 1f);
            Kit2dAtlasScale height = Kit2dAtlasScale.FromHeight(5, 720), screen = Kit2dAtlasScale.FromScreen(5, 720, 720);
            t.True("FromHeight(5, 720) is FromScreen(5, 720, 720)",
                   height.kind == screen.kind && height.viewHalfHeight == screen.viewHalfHeight && height.screenWidth == screen.screenWidth
                   && height.screenHeight == screen.screenHeight);
            Kit2dAtlasScale copy = new Kit2dAtlasScale();
            copy.TakeFrom(Kit2dAtlasScale.ForPixelCamera());
            t.Equal("TakeFrom copies the kind", copy.kind, Kit2dAtlasScaleKind.ForPixelCamera);
            Kit2dSpriteAtlas made = Kit2dRuntimeAtlasBuilder.BuildFromLayout(null, byScreen, new Vector2(64, 64), new[] { "a" },
                                                                             new[] { new Rect(0, 0, 8, 8) }, null, new[] { new Vector2(4, 4) }, null);
            t.Exact("an atlas of the default scale: invBuildOrthoSize 0.1", made.invBuildOrthoSize, 0.1f);
            t.Exact("and halfBuildHeight 320", made.halfBuildHeight, 320f);
            t.Exact("its entries 0.03125 units a texel", made.entries[0].vertexPositions[3], new Vector3(0.125f, 0.125f, 0));
            Object.DestroyImmediate(made.gameObject);

            Kit2dSpriteEntry upright = Kit2dRuntimeAtlasBuilder.BuildEntry("a", new Vector2(128, 128), 0.01f, new Rect(0, 0, 64, 32),
                                                                           new Rect(0, 0, 64, 32), new Vector2(32, 16), false);
            Corners(t, "a 64 × 32 region anchored at its centre", upright, -0.32f, -0.16f, 0.32f, -0.16f, -0.32f, 0.16f, 0.32f, 0.16f);
            t.Near("its bounds' centre", upright.fullBounds[0], Vector3.Zero, 1e-6f);
            t.Near("and size", upright.fullBounds[1], new Vector3(0.64f, 0.32f, 0), 1e-6f);
            t.Near("u drawn in by a thousandth of a texel", upright.texCoords[0].x, 0.001f / 128, 4);
            t.Near("v pushed out", upright.texCoords[0].y, 1 - 32.001f / 128, 4);
            t.Exact("the texel size", upright.texelWorldSize, new Vector2(0.01f, 0.01f));
            t.Equal("two triangles", upright.triangleIndices.Length, 6);
            t.True("the tools' values at their defaults", Kit2dFixtures.HasToolDefaults(upright));
            Kit2dSpriteEntry turned = Kit2dRuntimeAtlasBuilder.BuildEntry("b", new Vector2(128, 128), 0.01f, new Rect(0, 0, 64, 32),
                                                                          new Rect(0, 0, 32, 64), new Vector2(16, 32), true);
            Corners(t, "the same region quarter-turned", turned, -0.16f, -0.32f, 0.16f, -0.32f, -0.16f, 0.32f, 0.16f, 0.32f);
            t.Equal("turned entries say so", turned.turnMode, 2);
            t.Exact("and read u up the sprite", turned.texCoords[1], upright.texCoords[0]);
            yield return null;
        }

        public static IEnumerator Sheets(CaseTable t)
        {
            // The cases run without a graphics device: the sheets go over no texture, their size is
            // the header's.
            Texture texture = null;
            Kit2dSpriteAtlas hero = Kit2dSpriteAtlas.FromDescription(Kit2dAtlasScale.ForPixelCamera(), "w 256\nh 128\n~\nn hero\ns 0 0 32 48\n~\n", texture);
            t.Equal("one record, one entry", hero.entries.Length, 1);
            Kit2dSpriteEntry entry = hero.entries[0];
            t.Text("named hero", entry.spriteName, "hero");
            Corners(t, "hero anchored at its centre", entry, -16, -24, 16, -24, -16, 24, 16, 24);
            t.Exact("its bounds' size", entry.fullBounds[1], new Vector3(32, 48, 0));
            t.Exact("the pixel camera's orthographic factor", hero.invBuildOrthoSize, 2f);
            t.Exact("and half height", hero.halfBuildHeight, 0.5f);
            t.True("the atlas owns its one material", hero.ownsMaterials && hero.materialList.Length == 1 && entry.baseMaterial == hero.primaryMaterial);
            t.True("a primary material", hero.primaryMaterial != null);
            Object.DestroyImmediate(hero.gameObject);

            string text = "w 256\r\nh 128\ni ignored\n~\nn turned\ns 10 20 32 48\nr 1\np 0 0\n~\n\nn again\n~\nn trimmed\ns 0 0 8 8\no 2 4 16 16\n~";
            Kit2dSpriteAtlas three = Kit2dSpriteAtlas.FromDescription(Kit2dAtlasScale.ForPixelCamera(), text, texture);
            t.Equal("three records", three.entries.Length, 3);
            t.Exact("r 1 without o: trim of the region turned", three.entries[0].fullBounds[1], new Vector3(48, 32, 0));
            t.Equal("and turned", three.entries[0].turnMode, 2);
            t.Exact("a record without s reuses the region, upright", three.entries[1].fullBounds[1], new Vector3(32, 48, 0));
            t.Exact("anchored at its centre", three.entries[1].vertexPositions[0], new Vector3(-16, -24, 0));
            t.Equal("the rotation is not reused", three.entries[1].turnMode, 0);
            t.Exact("an o line is the untrimmed image", three.entries[2].fullBounds[1], new Vector3(16, 16, 0));
            Corners(t, "the region inside it", three.entries[2], -6, -4, 2, -4, -6, 4, 2, 4);
            Object.DestroyImmediate(three.gameObject);

            string[] faulty = { "h 128\n~\nn a\ns 0 0 8 8\n~", "w 0\nh 128\n~\nn a\ns 0 0 8 8\n~", "w 64\nh 64\n~\nn a\ns 0 0 x 8\n~",
                                "w 6.5\nh 64\n~", "w 64\nh 64\n~\nn a\ns 0 0 8\n~" };
            foreach (string bad in faulty)
            {
                GameProbe.ClearLog();
                t.True("no atlas from \"" + bad.Replace('\n', '/') + "\"", Kit2dSpriteAtlas.FromDescription(new Kit2dAtlasScale(), bad, texture) == null);
                t.True("and logged", GameProbe.LogText().Contains("The sprite sheet text cannot be read"));
            }
            yield return null;
        }
    }
}
