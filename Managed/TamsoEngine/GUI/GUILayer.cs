namespace TamsoEngine
{
    // The component beside a camera that draws the screen GUI elements over its picture and
    // answers which element lies under a screen point.
    public sealed partial class GUILayer : Behaviour
    {
    }
}
