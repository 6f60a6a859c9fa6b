using System.Collections.Generic;
using System.Runtime.CompilerServices;
using TamsoEngine;

// The sub-meshes of a batch: one index list per run of records of equal material, in order. A
// material met again after another one starts a run of its own. Records planned beforehand, in
// the same order, give each run an array of exactly its size. Cleared for the next build, the
// runs keep their arrays: a run of the size it had before gets its array back, zeroed unless the
// records write every index of their runs, since the mesh keeps a copy of the indices it was given.
public class Kit2dMaterialRuns
{
    // The planned runs' index counts, the first plannedRuns of them.
    int[] plannedSizes = new int[4];
    int plannedRuns;
    readonly List<int[]> kept = new List<int[]>();
    Material planned;
    readonly List<Material> materials = new List<Material>();
    readonly List<int[]> lists = new List<int[]>();
    readonly List<int> counts = new List<int>();
    Material current;
    int[] currentList;
    int currentCount;

    // Set once the records are planned: each writes all the indices it reserves.
    public bool EveryIndexWritten { get; set; }

    public int Count
    {
        get { return lists.Count; }
    }

    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    static bool SameRun(Material material, Material of)
    {
        return ReferenceEquals(material, of) || material == of;
    }

    // A record of the material and index count, ahead of its Begin.
    public void Plan(Material material, int indexCount)
    {
        if (plannedRuns == 0 || !SameRun(material, planned))
        {
            planned = material;
            if (plannedRuns == plannedSizes.Length)
                System.Array.Resize(ref plannedSizes, 2 * plannedRuns);
            plannedSizes[plannedRuns++] = 0;
        }
        plannedSizes[plannedRuns - 1] += indexCount;
    }

    // The open run goes on for a record of its material.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public void Begin(Material material)
    {
        if (currentList == null || !SameRun(material, current))
            Open(material);
    }

    void Open(Material material)
    {
        End();
        current = material;
        int run = lists.Count;
        int size = run < plannedRuns ? plannedSizes[run] : 64;
        if (run < kept.Count && kept[run].Length == size)
        {
            currentList = kept[run];
            if (!EveryIndexWritten)
                System.Array.Clear(currentList, 0, size);
        }
        else
        {
            currentList = new int[size];
        }
        currentCount = 0;
    }

    // Empty, for the next build's plans and runs.
    public void Clear()
    {
        kept.Clear();
        kept.AddRange(lists);
        plannedRuns = 0;
        planned = null;
        materials.Clear();
        lists.Clear();
        counts.Clear();
        current = null;
        currentList = null;
        currentCount = 0;
        EveryIndexWritten = false;
    }

    // The open run's index array, which Reserve keeps large enough.
    public int[] OpenIndices
    {
        get { return currentList; }
    }

    // Room for count more indices in the open run; the first of them, for the caller to write.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public int Reserve(int count)
    {
        if (currentCount + count > currentList.Length)
            System.Array.Resize(ref currentList, System.Math.Max(2 * currentList.Length, currentCount + count));
        int first = currentCount;
        currentCount += count;
        return first;
    }

    // Closes the open run.
    public void End()
    {
        if (currentList == null)
            return;
        materials.Add(current);
        lists.Add(currentList);
        counts.Add(currentCount);
        currentList = null;
    }

    public Material[] Materials()
    {
        return materials.ToArray();
    }

    // An array of exactly the run's indices: its own when the run filled it.
    public int[] Indices(int run)
    {
        if (lists[run].Length == counts[run])
            return lists[run];
        int[] indices = new int[counts[run]];
        System.Array.Copy(lists[run], indices, indices.Length);
        return indices;
    }
}
