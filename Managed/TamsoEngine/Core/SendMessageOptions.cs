namespace TamsoEngine
{
    // Whether a message must find a receiver; the engine does not look at it.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1
    }
}
