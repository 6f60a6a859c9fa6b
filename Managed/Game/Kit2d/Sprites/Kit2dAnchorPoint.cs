// Where a panel or a repeated sprite starts from, relative to its object's origin. Values outside
// the nine behave like BottomLeft.
public enum Kit2dAnchorPoint
{
    BottomLeft = 0,
    BottomCenter = 1,
    BottomRight = 2,
    CenterLeft = 3,
    Center = 4,
    CenterRight = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8
}
