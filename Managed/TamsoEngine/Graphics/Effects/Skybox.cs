namespace TamsoEngine
{
    // A skybox material of its own for the camera on its game object.
    public sealed partial class Skybox : Behaviour
    {
    }
}
