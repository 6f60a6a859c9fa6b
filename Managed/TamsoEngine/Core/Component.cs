namespace TamsoEngine
{
    // The base of every component.
    public class Component : Object
    {
    }
}
