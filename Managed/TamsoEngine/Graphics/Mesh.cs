namespace TamsoEngine
{
    // A mesh asset: vertices, triangles cut into submeshes, bounds and skinning data. Scripts hold
    // and pass meshes; their data is read and changed through the rendering API.
    public sealed class Mesh : Object
    {
    }
}
