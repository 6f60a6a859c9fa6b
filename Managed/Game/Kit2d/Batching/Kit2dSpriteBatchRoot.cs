using System;
using System.Collections.Generic;
using TamsoEngine;

// Draws a stored tree of sprites, panels and text labels as one mesh with one sub-mesh per run of
// equal materials, and can give the tree one mesh collider of the sprites' own colliders. A build
// upgrades old data, orders the records by render queue, opaque ones first, leaves out the
// records it cannot draw, then fills the mesh and the collider.
public class Kit2dSpriteBatchRoot : MonoBehaviour, Kit2dAtlasConsumer
{
    public const int CurrentDataVersion = 3;
    static readonly Comparison<Kit2dBatchedSprite> ParentOrder = CompareParentIndex;

    public Kit2dBatchedSprite[] batchedSprites;
    public Kit2dTextSettings[] textRecords;
    public Kit2dSpriteAtlas legacyAtlas;
    public Mesh batchMesh;
    public Mesh physicsMesh;
    public int dataVersion;
    public Kit2dBatchBuildOptions buildOptions = Kit2dBatchBuildOptions.GeneratePhysics;
    public Vector3 batchScale = Vector3.One;
    readonly Kit2dBatchScratch scratch = new Kit2dBatchScratch();
    readonly Kit2dBatchGeometryBuilder geometry = new Kit2dBatchGeometryBuilder();

    public bool HasBuildOption(Kit2dBatchBuildOptions options)
    {
        return (buildOptions & options) != 0;
    }

    public void SetBuildOption(Kit2dBatchBuildOptions options, bool on)
    {
        if (HasBuildOption(options) == on)
            return;
        buildOptions = on ? buildOptions | options : buildOptions & ~options;
        BuildBatch();
    }

    void Awake()
    {
        BuildBatch();
    }

    void OnDestroy()
    {
        if (batchMesh != null)
            Destroy(batchMesh);
        if (physicsMesh != null)
            Destroy(physicsMesh);
    }

    public bool IsUsingAtlas(Kit2dSpriteAtlas atlas)
    {
        return legacyAtlas == atlas;
    }

    public void Rebuild()
    {
        BuildBatch();
    }

    public static int CompareParentIndex(Kit2dBatchedSprite a, Kit2dBatchedSprite b)
    {
        return a.parentIndex.CompareTo(b.parentIndex);
    }

    // Data older than the current version gets kinds, atlases and matrices once.
    public bool UpgradeLegacyData()
    {
        if (dataVersion == CurrentDataVersion)
            return false;
        if ((batchScale - Vector3.Zero).SqrMagnitude < 1e-10f)
            batchScale = Vector3.One;
        if (dataVersion < 2 && batchedSprites != null)
        {
            foreach (Kit2dBatchedSprite record in batchedSprites)
                record.parentIndex = -1;
        }
        if (dataVersion < 3)
        {
            if (batchedSprites != null)
            {
                foreach (Kit2dBatchedSprite record in batchedSprites)
                {
                    if (record.entryIndex == -1)
                    {
                        record.kind = Kit2dBatchedKind.Empty;
                    }
                    else
                    {
                        record.kind = Kit2dBatchedKind.Sprite;
                        if (record.spriteAtlas == null)
                            record.spriteAtlas = legacyAtlas;
                    }
                }
                ComputeBatchMatrices();
            }
            legacyAtlas = null;
        }
        dataVersion = CurrentDataVersion;
        return true;
    }

    // Each record's matrix under its parents'; a parent outside the records counts as the root.
    public void ComputeBatchMatrices()
    {
        bool nested = false;
        foreach (Kit2dBatchedSprite record in batchedSprites)
            nested |= record.parentIndex != -1;
        if (!nested)
        {
            foreach (Kit2dBatchedSprite record in batchedSprites)
                record.batchMatrix = Matrix4x4.TRS(record.localPosition, record.localRotation, record.localScale);
            return;
        }
        List<Kit2dBatchedSprite> sorted = new List<Kit2dBatchedSprite>(batchedSprites);
        sorted.Sort(ParentOrder);
        foreach (Kit2dBatchedSprite record in sorted)
        {
            Matrix4x4 parent = Kit2dBatchLookup.IsIndexOf(record.parentIndex, batchedSprites)
                               ? batchedSprites[record.parentIndex].batchMatrix : Matrix4x4.Identity;
            record.batchMatrix = parent * Matrix4x4.TRS(record.localPosition, record.localRotation, record.localScale);
        }
    }

    public void BuildBatch()
    {
        UpgradeLegacyData();
        bool empty = batchedSprites == null || batchedSprites.Length == 0;
        if (batchMesh == null)
        {
            batchMesh = new Mesh();
            batchMesh.hideFlags = HideFlags.DontSave;
            MeshFilter filter = GetComponent<MeshFilter>();
            if (filter != null)
                filter.sharedMesh = batchMesh;
        }
        else if (empty)
        {
            batchMesh.Clear(true);
        }
        if (physicsMesh != null)
        {
            Destroy(physicsMesh);
            physicsMesh = null;
        }
        // With records the fill clears the mesh, unless it gives it the same layout again.
        if (empty)
            return;
        OrderByRenderQueue();
        FindUnusableRecords();
        FillBatchMesh();
        FillPhysicsMesh();
    }

    // Null for Empty records and for records whose font or entry cannot be found.
    public Material MaterialOf(Kit2dBatchedSprite record)
    {
        if (record.kind == Kit2dBatchedKind.Empty)
            return null;
        if (record.kind == Kit2dBatchedKind.Text)
        {
            Kit2dBitmapFont font = Kit2dBatchLookup.FontOf(record, textRecords);
            return font != null ? font.DrawMaterial : null;
        }
        Kit2dSpriteEntry entry = Kit2dBatchLookup.EntryOf(record);
        return entry != null ? entry.drawMaterial : null;
    }

    // Opaque records and those without a material first, then the other queues, then the Empty
    // records, each group in its stored order; parent indices follow their records.
    public void OrderByRenderQueue()
    {
        batchedSprites = Kit2dBatchOrdering.Order(batchedSprites, textRecords, scratch);
    }

    // Before any mesh is filled: a record whose parent, text settings or entry lies outside its
    // array, or that draws without a material or a font, is logged and left out.
    void FindUnusableRecords()
    {
        bool[] skipped = scratch.skipped = Kit2dBatchScratch.OfLength(scratch.skipped, batchedSprites.Length);
        Material live = null;
        for (int i = 0; i < batchedSprites.Length; i++)
        {
            string fault = FaultOf(batchedSprites[i], ref scratch.lookups[i], ref live);
            skipped[i] = fault != null;
            if (fault == null)
                continue;
            Debug.LogErrorMessage("Sprite batch " + name + ": record " + i + " is left out: " + fault, this);
            // What handles the log may destroy objects.
            live = null;
        }
    }

    // live: as Kit2dBatchLookup.IsMissing takes it.
    string FaultOf(Kit2dBatchedSprite record, ref Kit2dBatchLookup lookup, ref Material live)
    {
        if (record.kind == Kit2dBatchedKind.Empty)
            return null;
        if (record.parentIndex != -1 && !Kit2dBatchLookup.IsIndexOf(record.parentIndex, batchedSprites))
            return "its parent " + record.parentIndex + " is not a record";
        if (record.kind == Kit2dBatchedKind.Text)
        {
            if (!Kit2dBatchLookup.IsIndexOf(record.textRecordIndex, textRecords) || textRecords[record.textRecordIndex] == null)
                return "its text settings " + record.textRecordIndex + " are not a text record";
            if (textRecords[record.textRecordIndex].bitmapFont == null)
                return "its text settings have no font";
        }
        else if (record.entryIndex != -1 && lookup.entry == null && record.spriteAtlas != null)
        {
            return "its entry " + record.entryIndex + " is not in its atlas";
        }
        return Kit2dBatchLookup.IsMissing(lookup.material, ref live) ? "it has no material" : null;
    }

    // A fill called on its own, outside a build, looks the records up first.
    void EnsureLookups()
    {
        if (scratch.HasLookupsOf(batchedSprites.Length))
            return;
        scratch.LookUp(batchedSprites, textRecords, null);
        FindUnusableRecords();
    }

    // Records up to the first Empty one.
    int CountDrawn()
    {
        for (int i = 0; i < batchedSprites.Length; i++)
        {
            if (batchedSprites[i].kind == Kit2dBatchedKind.Empty)
                return i;
        }
        return batchedSprites.Length;
    }

    public void FillBatchMesh()
    {
        EnsureLookups();
        geometry.Fill(batchedSprites, CountDrawn(), textRecords, scratch, batchScale, HasBuildOption(Kit2dBatchBuildOptions.FlattenDepth));
        if (batchMesh != null)
            geometry.AssignTo(batchMesh);
        if (renderer != null)
            renderer.sharedMaterials = geometry.Materials();
    }

    // The sprites' own colliders as one mesh on this object's mesh collider, unless another kind
    // of collider is the object's.
    public void FillPhysicsMesh()
    {
        MeshCollider found = GetComponent<MeshCollider>();
        bool generate = HasBuildOption(Kit2dBatchBuildOptions.GeneratePhysics);
        if (found != null)
        {
            if (collider != found)
                return;
            if (!generate)
                Destroy(found);
        }
        if (!generate)
            return;
        EnsureLookups();
        int drawn = CountDrawn();
        int vertexTotal, indexTotal;
        Kit2dBatchPhysicsBuilder.Count(batchedSprites, drawn, scratch, out vertexTotal, out indexTotal);
        if (indexTotal == 0)
        {
            if (physicsMesh != null)
                Destroy(physicsMesh);
            return;
        }
        if (found == null)
            found = gameObject.AddComponent<MeshCollider>();
        if (physicsMesh == null)
        {
            physicsMesh = new Mesh();
            physicsMesh.hideFlags = HideFlags.DontSave;
        }
        else
        {
            physicsMesh.Clear(true);
        }
        Vector3[] vertices = new Vector3[vertexTotal];
        int[] indices = new int[indexTotal];
        Kit2dBatchPhysicsBuilder.Write(batchedSprites, drawn, scratch, batchScale, HasBuildOption(Kit2dBatchBuildOptions.FlattenDepth), vertices,
                                       indices);
        physicsMesh.vertices = vertices;
        physicsMesh.triangles = indices;
        found.sharedMesh = physicsMesh;
    }
}
