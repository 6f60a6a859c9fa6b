namespace TamsoEngine
{
    // The colour spaces the engine renders in.
    public enum ColorSpace
    {
        Gamma = 0,
        Linear = 1
    }
}
