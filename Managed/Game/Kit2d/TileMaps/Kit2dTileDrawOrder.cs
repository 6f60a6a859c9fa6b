// The order in which a tile map lays down its chunks and tiles: the direction of the inner x walk,
// then of the outer y walk. Later tiles are drawn over earlier ones.
public enum Kit2dTileDrawOrder
{
    RightUp = 0,
    RightDown = 1,
    LeftUp = 2,
    LeftDown = 3
}
