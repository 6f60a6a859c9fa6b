using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The records of a static sprite batch.
    public static class Kit2dBatchingCases
    {
        public static IEnumerator Record(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(3);
            Kit2dBatchedSprite record = new Kit2dBatchedSprite();
            record.spriteAtlas = atlas;
            t.True("a new record draws a plain sprite", record.IsDrawn() && record.kind == Kit2dBatchedKind.Sprite);
            t.True("of entry 0", record.GetEntry() == atlas.entries[0]);
            t.Equal("under the batch root", record.parentIndex, -1);
            t.Exact("white", record.tint, Color.White);
            t.Exact("unscaled", record.localScale, Vector3.One);
            t.Exact("with a box depth of (0, 1)", record.boxDepth, new Vector2(0, 1));
            t.True("and no text record", record.textRecordIndex == -1);

            record.CropLowerLeft = new Vector2(0.25f, 0.5f);
            t.Exact("CropLowerLeft is NineSliceEdgeLowerLeft", record.NineSliceEdgeLowerLeft, new Vector2(0.25f, 0.5f));
            record.NineSliceEdgeUpperRight = new Vector2(0.75f, 1);
            t.Exact("and the other way round", record.CropUpperRight, new Vector2(0.75f, 1));
            record.BoxHalfDepth = 3;
            record.BoxDepthCentre = -2;
            t.Exact("the box depth's halves", record.boxDepth, new Vector2(-2, 3));

            record.SetOption(Kit2dBatchedSprite.HollowOption, true);
            t.True("an option set", record.HasOption(Kit2dBatchedSprite.HollowOption) && !record.HasOption(Kit2dBatchedSprite.BoxColliderOption));
            record.SetOption(Kit2dBatchedSprite.BoxColliderOption, true);
            record.SetOption(Kit2dBatchedSprite.HollowOption, false);
            t.Equal("and cleared, the other kept", record.options, Kit2dBatchedSprite.BoxColliderOption);

            record.entryIndex = 2;
            t.True("GetEntry reads the index", record.GetEntry() == atlas.entries[2]);
            record.entryIndex = -1;
            t.True("entry -1 has none even with an atlas", record.GetEntry() == null);
            record.kind = Kit2dBatchedKind.Empty;
            t.True("an empty record is not drawn", !record.IsDrawn());
            Object.DestroyImmediate(atlas.gameObject);
            record.entryIndex = 0;
            t.True("a destroyed atlas has no entry", record.GetEntry() == null);
            yield return null;
        }
    }
}
