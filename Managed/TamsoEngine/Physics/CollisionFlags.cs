namespace TamsoEngine
{
    // What a character controller's move touched, combined by OR.
    public enum CollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4
    }
}
