namespace TamsoEngine
{
    // What a camera clears before it draws, by the engine's numbers.
    public enum CameraClearFlags
    {
        // The skybox, or the background colour without a skybox material.
        Skybox = 1,
        SolidColor = 2,
        Depth = 3,
        Nothing = 4
    }

    // How a camera draws its scene; the device and the camera may give a simpler one.
    public enum RenderingPath
    {
        UsePlayerSettings = -1,
        VertexLit = 0,
        Forward = 1,
        DeferredLighting = 2
    }

    // How transparent objects are ordered for drawing.
    public enum TransparencySortMode
    {
        Default = 0,
        Perspective = 1,
        Orthographic = 2
    }

    // The depth textures a camera renders for the shaders, as bits.
    public enum DepthTextureMode
    {
        None = 0,
        Depth = 1,
        DepthNormals = 2
    }
}
