namespace TamsoEngine
{
    // A shader with its properties: the GUI draws textures through one of its two materials.
    public partial class Material : Object
    {
    }
}
