namespace TamsoEngine
{
    // The base class of script objects that are assets, not components.
    public class ScriptableObject : Object
    {
    }
}
