namespace TamsoEngine
{
    // A terrain asset: its heights and size. Scripts hand it to terrain colliders.
    public partial class TerrainData : Object
    {
    }
}
