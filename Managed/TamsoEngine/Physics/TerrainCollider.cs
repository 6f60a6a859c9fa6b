namespace TamsoEngine
{
    // A collider of a terrain's height field.
    public partial class TerrainCollider : Collider
    {
    }
}
