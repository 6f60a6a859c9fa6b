using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // One level of detail: drawn while the object's height on screen, as a fraction of the
    // screen's, is above screenRelativeHeight; the heights fall from each level to the next.
    [StructLayout(LayoutKind.Sequential)]
    public struct LOD
    {
        public float screenRelativeHeight;
        public Renderer[] renderers;

        public LOD(float screenRelativeHeight, Renderer[] renderers)
        {
            this.screenRelativeHeight = screenRelativeHeight;
            this.renderers = renderers;
        }
    }

    // Switches between up to 8 levels of detail of a set of renderers by their size on screen.
    public sealed partial class LODGroup : Component
    {
    }
}
