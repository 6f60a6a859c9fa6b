using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The static sprite batch: one mesh for a tree of records, one sub-mesh per material run, its
    // collider, the upgrade of old data and the records it leaves out.
    public static class Kit2dBatchRootCases
    {
        static Kit2dBatchedSprite Plain(Kit2dSpriteAtlas atlas, int entry, Vector3 position)
        {
            return new Kit2dBatchedSprite { spriteAtlas = atlas, entryIndex = entry, localPosition = position,
                                            batchMatrix = Matrix4x4.TRS(position, Quaternion.Identity, Vector3.One) };
        }

        // A batch woken with the records.
        static Kit2dSpriteBatchRoot Batch(Kit2dBatchBuildOptions options, params Kit2dBatchedSprite[] records)
        {
            GameObject go = Kit2dFixtures.SpriteObject("Batch");
            go.SetActive(false);
            Kit2dSpriteBatchRoot batch = go.AddComponent<Kit2dSpriteBatchRoot>();
            batch.dataVersion = Kit2dSpriteBatchRoot.CurrentDataVersion;
            batch.buildOptions = options;
            batch.batchedSprites = records;
            go.SetActive(true);
            return batch;
        }

        public static IEnumerator Runs(CaseTable t)
        {
            Kit2dSpriteAtlas a = Kit2dFixtures.Atlas(2), b = Kit2dFixtures.Atlas(2);
            Kit2dSpriteBatchRoot empty = Batch(0, new Kit2dBatchedSprite { kind = Kit2dBatchedKind.Empty, spriteAtlas = a });
            t.Equal("only Empty records: an empty mesh", empty.batchMesh.vertexCount, 0);
            t.Equal("without materials", empty.renderer.sharedMaterials.Length, 0);
            t.True("the mesh is the filter's", empty.GetComponent<MeshFilter>().sharedMesh == empty.batchMesh);

            Kit2dSpriteBatchRoot aba = Batch(0, Plain(a, 0, Vector3.Zero), Plain(b, 1, new Vector3(5, 0, 0)), Plain(a, 1, new Vector3(10, 0, 0)));
            Mesh mesh = aba.batchMesh;
            t.Equal("A, B, A: three sub-meshes", mesh.subMeshCount, 3);
            Material[] shown = aba.renderer.sharedMaterials;
            t.True("the first and third of one material", shown.Length == 3 && shown[0] == shown[2] && shown[0] != shown[1]);
            t.Equal("one mesh of all vertices", mesh.vertexCount, 12);
            t.Exact("each record placed by its matrix", mesh.vertices[4], new Vector3(4, -1, 0));
            t.Equal("indices written at their final offsets", mesh.GetTriangles(2)[0], 8);
            t.Exact("white", mesh.colors[11], Color.White);
            t.True("the first and third of one material", shown.Length == 3 && shown[0] == shown[2] && shown[0] != shown[1]);

            Material late = Kit2dFixtures.NewMaterial("Late");
            late.renderQueue = 3000;
            a.primaryMaterial.renderQueue = 2000;
            Kit2dSpriteAtlas c = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("late", 1, 1) }, late);
            Kit2dBatchedSprite child = Plain(a, 0, Vector3.Zero);
            child.parentIndex = 0;
            Kit2dSpriteBatchRoot queued = Batch(0, Plain(c, 0, Vector3.Zero), new Kit2dBatchedSprite { kind = Kit2dBatchedKind.Empty },
                                                child);
            t.True("records in render-queue order, Empty ones last",
                   queued.batchedSprites[0] == child && queued.batchedSprites[1].spriteAtlas == c
                   && queued.batchedSprites[2].kind == Kit2dBatchedKind.Empty);
            t.Equal("parents follow their records", child.parentIndex, 1);
            t.True("the opaque run first", queued.renderer.sharedMaterials[1] == late);

            aba.batchedSprites[0].tint = new Color(1, 0, 0, 1);
            aba.SetBuildOption(Kit2dBatchBuildOptions.FlattenDepth, false);
            t.Exact("SetBuildOption with the state it has does not rebuild", aba.batchMesh.colors[0], Color.White);
            aba.SetBuildOption(Kit2dBatchBuildOptions.FlattenDepth, true);
            t.Exact("a change rebuilds", aba.batchMesh.colors[0], new Color(1, 0, 0, 1));
            t.True("IsUsingAtlas is the legacy atlas's", aba.IsUsingAtlas(null) && !aba.IsUsingAtlas(a));
            aba.batchedSprites = new[] { Plain(b, 0, Vector3.Zero) };
            aba.batchMesh.Clear();
            aba.FillBatchMesh();
            t.Equal("a fill on its own looks its records up", aba.batchMesh.vertexCount, 4);
            foreach (Kit2dSpriteBatchRoot batch in new[] { empty, aba, queued })
                Object.DestroyImmediate(batch.gameObject);
            foreach (Kit2dSpriteAtlas atlas in new[] { a, b, c })
                Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        // Builds one after the other: the mesh always holds exactly what the last one drew.
        public static IEnumerator Rebuilds(CaseTable t)
        {
            Kit2dSpriteEntry lit = Kit2dFixtures.Quad("lit", 2, 2);
            lit.vertexNormals = new[] { Vector3.Back, Vector3.Back, Vector3.Back, Vector3.Back };
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("a", 2, 2), lit }, Kit2dFixtures.NewMaterial("Rebuilt"));
            Kit2dSpriteBatchRoot batch = Batch(0, Plain(atlas, 0, Vector3.Zero), Plain(atlas, 0, new Vector3(4, 0, 0)),
                                               Plain(atlas, 0, new Vector3(8, 0, 0)));
            GameProbe.ClearLog();
            Kit2dBatchedSprite moved = batch.batchedSprites[2];
            moved.batchMatrix = Matrix4x4.TRS(new Vector3(20, 0, 0), Quaternion.Identity, Vector3.One);
            batch.Rebuild();
            Mesh mesh = batch.batchMesh;
            t.Exact("a rebuild of as many vertices places them anew", mesh.vertices[11], new Vector3(21, 1, 0));
            t.Equal("and keeps its triangles", mesh.GetTriangles(0)[14], 9);
            batch.batchedSprites = new[] { batch.batchedSprites[0], batch.batchedSprites[1] };
            batch.Rebuild();
            t.Equal("a rebuild of fewer vertices has only them", mesh.vertexCount, 8);
            t.Equal("and only their triangles", mesh.GetTriangles(0).Length, 12);
            t.True("without a complaint", !GameProbe.LogText().Contains("Mesh"));
            batch.batchedSprites = new[] { Plain(atlas, 1, Vector3.Zero), Plain(atlas, 1, new Vector3(4, 0, 0)) };
            batch.Rebuild();
            t.Exact("records with normals give the mesh theirs", mesh.normals[5], Vector3.Back);
            batch.batchedSprites = new[] { Plain(atlas, 0, Vector3.Zero), Plain(atlas, 0, new Vector3(4, 0, 0)) };
            batch.Rebuild();
            t.True("and records without them leave none of theirs", mesh.normals.Length == 0 || mesh.normals[5] != Vector3.Back);
            t.Exact("while drawing their own", mesh.vertices[5], new Vector3(5, -1, 0));
            Object.DestroyImmediate(batch.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        public static IEnumerator Colliders(CaseTable t)
        {
            Kit2dSpriteEntry[] entries = { Kit2dFixtures.Quad("box", 2, 2), Kit2dFixtures.Quad("none", 2, 2) };
            entries[1].collisionKind = (int)Kit2dCollisionKind.None;
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(entries, Kit2dFixtures.NewMaterial("Batch"));
            Kit2dBatchedSprite cropped = Plain(atlas, 1, new Vector3(0, 0, 3));
            cropped.kind = Kit2dBatchedKind.Cropped;
            cropped.CropLowerLeft = new Vector2(0, 0);
            cropped.CropUpperRight = new Vector2(0.5f, 1);
            cropped.SetOption(Kit2dBatchedSprite.BoxColliderOption, true);
            Kit2dSpriteBatchRoot batch = Batch(Kit2dBatchBuildOptions.GeneratePhysics, cropped, Plain(atlas, 0, new Vector3(10, 0, 3)),
                                               Plain(atlas, 1, new Vector3(20, 0, 3)));
            Mesh physics = batch.physicsMesh;
            t.Equal("a cropped box and a box entry's, none of the plain sprite without one", physics.vertexCount, 16);
            t.True("on the batch's mesh collider", batch.GetComponent<MeshCollider>().sharedMesh == physics);
            Bounds crop = new Bounds(physics.vertices[0], Vector3.Zero);
            for (int i = 1; i < 8; i++)
                crop.GrowToInclude(physics.vertices[i]);
            t.Near("the cropped box covers its visible half", crop.Size.x, 1, 4);
            t.Near("at its visible part", crop.center.x, -0.5f, 4);

            batch.SetBuildOption(Kit2dBatchBuildOptions.FlattenDepth, true);
            bool flat = true;
            foreach (Vector3 v in batch.batchMesh.vertices)
                flat &= v.z == 0;
            t.True("FlattenDepth puts every render vertex at z 0", flat);
            float lowest = 0, highest = 0;
            foreach (Vector3 v in batch.physicsMesh.vertices)
            {
                lowest = Mathf.Min(lowest, v.z);
                highest = Mathf.Max(highest, v.z);
            }
            t.True("while the boxes keep their depth around 0", lowest < 0 && highest > 0);
            batch.SetBuildOption(Kit2dBatchBuildOptions.GeneratePhysics, false);
            yield return null;
            t.True("without physics the collider goes", batch.GetComponent<MeshCollider>() == null);
            Object.DestroyImmediate(batch.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
        }

        public static IEnumerator Upgrade(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(2);
            GameObject go = Kit2dFixtures.SpriteObject("Old batch");
            go.SetActive(false);
            Kit2dSpriteBatchRoot batch = go.AddComponent<Kit2dSpriteBatchRoot>();
            batch.dataVersion = 1;
            batch.legacyAtlas = atlas;
            batch.buildOptions = 0;
            Kit2dBatchedSprite gone = new Kit2dBatchedSprite { entryIndex = -1, parentIndex = 1, kind = Kit2dBatchedKind.Text };
            Kit2dBatchedSprite kept = new Kit2dBatchedSprite { entryIndex = 1, parentIndex = 0, localPosition = new Vector3(3, 0, 0) };
            batch.batchedSprites = new[] { gone, kept };
            go.SetActive(true);
            t.Equal("version 1 is upgraded", batch.dataVersion, 3);
            t.True("entry -1 becomes Empty", gone.kind == Kit2dBatchedKind.Empty);
            t.True("the others plain sprites of the legacy atlas", kept.kind == Kit2dBatchedKind.Sprite && kept.spriteAtlas == atlas);
            t.True("parents cleared", gone.parentIndex == -1 && kept.parentIndex == -1);
            t.Exact("matrices recomputed", kept.batchMatrix.GetColumn(3), new Vector4(3, 0, 0, 1));
            t.True("the legacy atlas handed on", batch.legacyAtlas == null && batch.IsUsingAtlas(null) && !batch.IsUsingAtlas(atlas));
            t.Equal("and drawn", batch.batchMesh.vertexCount, 4);
            t.True("a second build does not upgrade again", !batch.UpgradeLegacyData());

            Kit2dBatchedSprite parent = new Kit2dBatchedSprite { localPosition = new Vector3(1, 0, 0) };
            Kit2dBatchedSprite nested = new Kit2dBatchedSprite { parentIndex = 0, localPosition = new Vector3(0, 2, 0) };
            batch.batchedSprites = new[] { nested, parent };
            nested.parentIndex = 1;
            batch.ComputeBatchMatrices();
            t.Exact("a child's matrix follows its parent's", nested.batchMatrix.GetColumn(3), new Vector4(1, 2, 0, 1));
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        // Unusable records are logged and left out before the mesh is filled; the rest is drawn.
        public static IEnumerator Faults(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(2);
            Kit2dBatchedSprite[] bad =
            {
                Plain(atlas, 7, Vector3.Zero),
                new Kit2dBatchedSprite { kind = Kit2dBatchedKind.Text, textRecordIndex = 0 },
                new Kit2dBatchedSprite { kind = Kit2dBatchedKind.Text, textRecordIndex = 4 },
                new Kit2dBatchedSprite { parentIndex = 9, spriteAtlas = atlas },
                new Kit2dBatchedSprite(),
            };
            string[] messages = { "its entry 7 is not in its atlas", "its text settings have no font", "its text settings 4 are not a text record",
                                  "its parent 9 is not a record", "it has no material" };
            for (int i = 0; i < bad.Length; i++)
            {
                GameProbe.ClearLog();
                GameObject go = Kit2dFixtures.SpriteObject("Faulty batch");
                go.SetActive(false);
                Kit2dSpriteBatchRoot batch = go.AddComponent<Kit2dSpriteBatchRoot>();
                batch.dataVersion = 3;
                batch.textRecords = new[] { new Kit2dTextSettings() };
                batch.batchedSprites = new[] { Plain(atlas, 0, Vector3.Zero), bad[i], Plain(atlas, 1, new Vector3(4, 0, 0)) };
                go.SetActive(true);
                t.True(messages[i] + ": logged", GameProbe.LogText().Contains(messages[i]));
                t.Equal(messages[i] + ": the others drawn", batch.batchMesh.vertexCount, 8);
                t.Equal(messages[i] + ": in one run", batch.batchMesh.subMeshCount, 1);
                Object.DestroyImmediate(go);
            }

            // A record whose material was destroyed is ordered without reading it, first as one
            // without a material, then logged and left out.
            Material gone = Kit2dFixtures.NewMaterial("Gone");
            Kit2dSpriteAtlas goneAtlas = Kit2dFixtures.Atlas(new[] { Kit2dFixtures.Quad("gone", 1, 1) }, gone);
            goneAtlas.entries[0].drawMaterial = gone;
            Object.DestroyImmediate(gone);
            GameProbe.ClearLog();
            Kit2dSpriteBatchRoot destroyed = Batch(0, Plain(atlas, 0, Vector3.Zero), Plain(goneAtlas, 0, Vector3.Zero),
                                                   Plain(atlas, 1, new Vector3(4, 0, 0)));
            t.True("a destroyed material: logged", GameProbe.LogText().Contains("record 0 is left out: it has no material"));
            t.Equal("a destroyed material: the others drawn", destroyed.batchMesh.vertexCount, 8);
            t.Equal("a destroyed material: in one run", destroyed.batchMesh.subMeshCount, 1);
            Object.DestroyImmediate(destroyed.gameObject);
            Object.DestroyImmediate(goneAtlas.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }
    }
}
