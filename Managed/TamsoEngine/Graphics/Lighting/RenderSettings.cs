namespace TamsoEngine
{
    // The fog equations.
    public enum FogMode
    {
        Linear = 1,
        Exponential = 2,
        ExponentialSquared = 3
    }

    // The fog, ambient light, halo and flare strengths and skybox of the loaded level.
    public sealed partial class RenderSettings : Object
    {
    }
}
