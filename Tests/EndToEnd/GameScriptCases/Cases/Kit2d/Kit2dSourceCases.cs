using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The atlas source records.
    public static class Kit2dSourceCases
    {
        static Kit2dColliderOutline Outline(bool closed, int points)
        {
            Kit2dColliderOutline outline = new Kit2dColliderOutline();
            outline.closedLoop = closed;
            outline.outlinePoints = new Vector2[points];
            for (int i = 0; i < points; i++)
                outline.outlinePoints[i] = new Vector2(i, i * i);
            return outline;
        }

        public static IEnumerator Records(CaseTable t)
        {
            t.True("an open outline of 2 points is well formed", Outline(false, 2).IsWellFormed());
            t.True("a closed one of 2 is not", !Outline(true, 2).IsWellFormed());
            t.True("a closed one of 3 is", Outline(true, 3).IsWellFormed());
            t.True("a new outline is closed", new Kit2dColliderOutline().closedLoop);

            Kit2dSourceSprite sprite = new Kit2dSourceSprite();
            sprite.sourceName = "hero";
            sprite.colliderOutlines = new[] { Outline(true, 3) };
            sprite.extraOutlines = null;
            Kit2dSourceSprite copy = sprite.Duplicate();
            t.True("a copy whose second outline array was absent gets an empty one", copy.extraOutlines != null && copy.extraOutlines.Length == 0);
            t.True("the outlines are copied deeply", copy.colliderOutlines[0] != sprite.colliderOutlines[0]
                   && copy.colliderOutlines[0].outlinePoints != sprite.colliderOutlines[0].outlinePoints);
            t.True("absent and empty arrays differ", !sprite.SameAs(copy));
            sprite.extraOutlines = new Kit2dColliderOutline[0];
            t.True("outline arrays of equal content compare equal", sprite.SameAs(copy));
            copy.colliderOutlines[0].outlinePoints[1] = new Vector2(1, 1.0001f);
            t.True("a moved point does not", !sprite.SameAs(copy));
            copy.colliderOutlines[0].outlinePoints[1] = new Vector2(1, 1.000001f);
            t.True("a point within the vector tolerance does", sprite.SameAs(copy));
            copy.copiedFlag = true;
            t.True("the copied-only flag is not compared", sprite.SameAs(copy));
            copy.pivotSetting = 5;
            t.True("a setting is", !sprite.SameAs(copy));
            t.Equal("the default pivot setting", new Kit2dSourceSprite().pivotSetting, 4);

            GameObject holder = new GameObject("Hero Source");
            Kit2dAtlasSource source = holder.AddComponent<Kit2dAtlasSource>();
            // This runner makes no textures: the moved references are empty ones, and the length
            // rule and the version show the upgrade.
            Texture[] textures = new Texture[3];
            source.sourceVersion = 1;
            source.legacyTextures = textures;
            source.sourceSprites = new[] { new Kit2dSourceSprite(), new Kit2dSourceSprite(), new Kit2dSourceSprite() };
            source.UpgradeFormat();
            t.True("version 1 with 3 textures and 3 sprites moves them and clears the legacy textures", source.LegacyTextures == null);
            t.Equal("and is version 3", source.sourceVersion, 3);
            t.True("and logs", GameProbe.LogText().Contains("Hero Source"));
            source.sourceVersion = 1;
            source.legacyTextures = new[] { textures[0], textures[1] };
            source.sourceSprites = new[] { new Kit2dSourceSprite(), new Kit2dSourceSprite(), new Kit2dSourceSprite() };
            source.UpgradeFormat();
            t.True("with 2 textures only the version changes", source.sourceVersion == 3 && source.LegacyTextures != null
                   && source.LegacyTextures.Length == 2);
            source.sourceVersion = 0;
            source.legacyFlag = true;
            source.UpgradeFormat();
            t.True("version 0 takes the legacy flag", source.upgradedChoice == 0 && source.upgradedFlag);

            source.platformTargets = new List<Kit2dNamedAsset> { new Kit2dNamedAsset() };
            t.True("one platform target is none", !source.HasPlatformTargets);
            source.platformTargets.Add(new Kit2dNamedAsset());
            t.True("two are", source.HasPlatformTargets);
            Kit2dNamedAsset named = new Kit2dNamedAsset();
            named.assetName = "ios";
            t.True("a named asset without its asset is incomplete", !named.IsComplete);
            named.asset = holder;
            t.True("with it complete", named.IsComplete);

            Kit2dSourceSheet sheet = new Kit2dSourceSheet();
            t.Equal("a sheet's fourth setting defaults to 4", sheet.setting4, 4);
            Kit2dSourceSheet other = new Kit2dSourceSheet();
            other.unusedFlag = true;
            t.True("its unread flag is not compared", sheet.SameAs(other));
            other.TakeFrom(sheet);
            t.True("a taken sheet is the same", sheet.SameAs(other) && other.unusedFlag);

            Kit2dSourceAssetSet set = new Kit2dSourceAssetSet();
            set.enabled = true;
            GameObject a = new GameObject("Asset A"), b = new GameObject("Asset B"), c = new GameObject("Asset C");
            set.assetA = a;
            set.assetB = b;
            set.assetC = c;
            t.True("a set of three assets is incomplete", !set.IsComplete);
            set.assetD = a;
            t.True("of four complete", set.IsComplete);
            t.True("its name is the first asset's, with the suffix for a third", set.DisplayName.StartsWith("Asset A")
                   && set.DisplayName != "Asset A");
            set.assetC = null;
            t.Text("without a third just the first's", set.DisplayName, "Asset A");
            set.assetB = null;
            t.True("without the second a placeholder", set.DisplayName != "Asset A");
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            Object.DestroyImmediate(c);
            Object.DestroyImmediate(holder);
            yield return null;
        }
    }
}
