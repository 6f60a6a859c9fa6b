using System.Collections.Generic;
using TamsoEngine;

// The sub-meshes of a batch: one index list per run of records of equal material, in order. A
// material met again after another one starts a run of its own.
public class Kit2dMaterialRuns
{
    readonly List<Material> materials = new List<Material>();
    readonly List<List<int>> lists = new List<List<int>>();
    Material current;
    List<int> currentList;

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
        currentList = new List<int>();
    }

    // The first count indices.
    public void Append(int[] indices, int count)
    {
        for (int i = 0; i < count; i++)
            currentList.Add(indices[i]);
    }

    // Closes the open run.
    public void End()
    {
        if (currentList == null)
            return;
        materials.Add(current);
        lists.Add(currentList);
        currentList = null;
    }

    public Material[] Materials()
    {
        return materials.ToArray();
    }

    public int[] Indices(int run)
    {
        return lists[run].ToArray();
    }
}
