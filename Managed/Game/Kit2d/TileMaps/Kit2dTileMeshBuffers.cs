using TamsoEngine;

// The vertex channels and index lists a map's chunk bakes write before handing them to a mesh,
// which copies them. Each array is kept for the next bake and replaced only when a bake needs
// another length, so a map of equally filled chunks bakes without allocating.
public class Kit2dTileMeshBuffers
{
    Vector3[] positions = new Vector3[0];
    Vector2[] uvs = new Vector2[0];
    Color[] colors = new Color[0];
    int[][] indexLists = new int[0][];

    public Vector3[] Positions(int count)
    {
        if (positions.Length != count)
            positions = new Vector3[count];
        return positions;
    }

    public Vector2[] Uvs(int count)
    {
        if (uvs.Length != count)
            uvs = new Vector2[count];
        return uvs;
    }

    public Color[] Colors(int count)
    {
        if (colors.Length != count)
            colors = new Color[count];
        return colors;
    }

    // One list per material slot, each of its slot's index count.
    public int[][] IndexLists(int[] counts)
    {
        if (indexLists.Length != counts.Length)
            indexLists = new int[counts.Length][];
        for (int m = 0; m < counts.Length; m++)
        {
            if (indexLists[m] == null || indexLists[m].Length != counts[m])
                indexLists[m] = new int[counts[m]];
        }
        return indexLists;
    }
}
