namespace TamsoEngine
{
    // How a control takes part in keyboard focus: Native controls may be named, Keyboard ones
    // also take focus and tab order, Passive ones neither.
    public enum FocusType
    {
        Native = 0,
        Keyboard = 1,
        Passive = 2
    }
}
