namespace TamsoEngine
{
    // The screen GUI elements' forms over the whole screen.
    public partial class GUIElement
    {
        public bool HitTest(Vector3 screenPosition)
        {
            return HitTest(screenPosition, null);
        }

        public Rect GetScreenRect()
        {
            return GetScreenRect(null);
        }
    }

    public partial class GUIText
    {
        // In pixels.
        public Vector2 pixelOffset
        {
            get
            {
                Vector2 offset;
                Internal_GetPixelOffset(out offset);
                return offset;
            }
            set { Internal_SetPixelOffset(value); }
        }
    }
}
