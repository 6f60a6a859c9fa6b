using System.Collections.Generic;
using TamsoEngine;

// The sub-meshes of a batch: one index list per run of records of equal material, in order. A
// material met again after another one starts a run of its own.
public class Kit2dMaterialRuns
{
    readonly List<Material> materials = new List<Material>();
    readonly List<int[]> lists = new List<int[]>();
    readonly List<int> counts = new List<int>();
    Material current;
    int[] currentList;
    int currentCount;

    public int Count
    {
        get { return lists.Count; }
    }

    public void Begin(Material material)
    {
        if (currentList != null && (ReferenceEquals(material, current) || material == current))
            return;
        End();
        current = material;
        currentList = new int[64];
        currentCount = 0;
    }

    // The open run's index array, which Reserve keeps large enough.
    public int[] OpenIndices
    {
        get { return currentList; }
    }

    // Room for count more indices in the open run; the first of them, for the caller to write.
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

    // A new array of exactly the run's indices.
    public int[] Indices(int run)
    {
        int[] indices = new int[counts[run]];
        System.Array.Copy(lists[run], indices, indices.Length);
        return indices;
    }
}
