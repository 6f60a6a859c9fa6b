namespace TamsoEngine
{
    // Ties the Rigidbody of its game object to a connected body, or to the world.
    public partial class Joint : Component
    {
    }
}
