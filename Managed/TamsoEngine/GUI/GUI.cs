namespace TamsoEngine
{
    // The immediate-mode GUI's entry points of the engine.
    public partial class GUI
    {
        public delegate void WindowFunction(int id);

        // The engine runs a window's function here, inside the window's clip and control IDs.
        internal static void CallWindowDelegate(WindowFunction func, int id, object skin, int forceRect, float width,
                                                float height, object style)
        {
            if (func != null)
                func(id);
        }
    }
}
