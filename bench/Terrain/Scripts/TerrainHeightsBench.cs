using TamsoEngine;

// Reads and writes every height of a 513 x 513 terrain asset through the script API, as many times
// as asked; the sum keeps the reads from being left out.
public static class TerrainHeightsBench
{
    static TerrainData s_Data;

    public static void Setup()
    {
        s_Data = new TerrainData();
        s_Data.heightmapResolution = 513;
    }

    public static float ReadAndWrite(int rounds)
    {
        float sum = 0f;
        for (int i = 0; i < rounds; ++i)
        {
            float[,] heights = s_Data.GetHeights(0, 0, 513, 513);
            heights[i % 513, 7] = 0.5f;
            s_Data.SetHeights(0, 0, heights);
            sum += heights[256, 256];
        }
        return sum;
    }
}
