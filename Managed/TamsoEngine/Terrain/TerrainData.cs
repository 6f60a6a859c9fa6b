namespace TamsoEngine
{
    // A terrain asset: its heights and size, the game objects that use it, its details and its
    // trees. Scripts hand it to terrains and terrain colliders.
    public sealed partial class TerrainData : Object
    {
        // An asset of 33 x 33 samples, every height 0, 32 x 1 x 32 world units.
        public TerrainData()
        {
            Internal_Create(this);
        }

        // Writes the normalized heights ([y, x]) with their corner at (xBase, yBase).
        public void SetHeights(int xBase, int yBase, float[,] heights)
        {
            CheckHeightsRegion(xBase, yBase, heights);
            Internal_SetHeights(xBase, yBase, heights.GetLength(1), heights.GetLength(0), heights);
        }

        // The same, with the level-of-detail errors left for the terrain to compute later.
        public void SetHeightsDelayLOD(int xBase, int yBase, float[,] heights)
        {
            CheckHeightsRegion(xBase, yBase, heights);
            Internal_SetHeightsDelayLOD(xBase, yBase, heights.GetLength(1), heights.GetLength(0), heights);
        }

        // Writes one detail layer's counts ([y, x], 0 to 255) with their corner at (xBase, yBase).
        public void SetDetailLayer(int xBase, int yBase, int layer, int[,] details)
        {
            Internal_SetDetailLayer(xBase, yBase, details.GetLength(1), details.GetLength(0), layer, details);
        }

        // Writes the weights ([y, x, layer], one layer per splat prototype) with their corner at (x, y).
        public void SetAlphamaps(int x, int y, float[,,] map)
        {
            if (map == null)
                throw new System.NullReferenceException();
            if (map.GetLength(2) != alphamapLayers)
                throw new System.Exception(string.Format("Float array size wrong (layers should be {0})", alphamapLayers));
            Internal_SetAlphamaps(x, y, map.GetLength(1), map.GetLength(0), map);
        }

        // The alphamap textures, four splat layers to a texture.
        public Texture2D[] alphamapTextures
        {
            get
            {
                Texture2D[] textures = new Texture2D[alphamapTextureCount];
                for (int i = 0; i < textures.Length; ++i)
                    textures[i] = GetAlphamapTexture(i);
                return textures;
            }
        }

        private void CheckHeightsRegion(int xBase, int yBase, float[,] heights)
        {
            if (heights == null)
                throw new System.NullReferenceException();
            int width = heights.GetLength(1);
            int height = heights.GetLength(0);
            if (xBase + width > heightmapWidth || xBase < 0 || yBase < 0 || yBase + height > heightmapHeight)
                throw new System.Exception(string.Format("X or Y base out of bounds. Setting up to {0}x{1} while map size is {2}x{3}",
                                                         xBase + width, yBase + height, heightmapWidth, heightmapHeight));
        }
    }
}
