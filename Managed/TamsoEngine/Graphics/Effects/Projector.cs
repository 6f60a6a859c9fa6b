namespace TamsoEngine
{
    // Throws its material onto the renderers inside its frustum.
    public sealed partial class Projector : Behaviour
    {
        // The same setting as orthographic.
        public bool orthographicAlias
        {
            get { return orthographic; }
            set { orthographic = value; }
        }

        // The same setting as orthographicSize.
        public float orthographicSizeAlias
        {
            get { return orthographicSize; }
            set { orthographicSize = value; }
        }
    }
}
