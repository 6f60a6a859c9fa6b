// What one record of a static sprite batch draws.
public enum Kit2dBatchedKind
{
    Empty = 0,
    Sprite = 1,
    Repeated = 2,
    NineSlice = 3,
    Cropped = 4,
    Text = 5
}
