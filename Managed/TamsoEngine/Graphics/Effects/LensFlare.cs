namespace TamsoEngine
{
    // Draws a flare asset where its game object's light shines into a camera.
    public sealed partial class LensFlare : Behaviour
    {
    }
}
