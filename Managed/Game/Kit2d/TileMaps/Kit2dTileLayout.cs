// How a tile map's cells are arranged.
public enum Kit2dTileLayout
{
    // Rows aligned.
    Square = 0,
    // Every odd row shifted right by half a tile; rows overlap as diamonds.
    Staggered = 1
}
