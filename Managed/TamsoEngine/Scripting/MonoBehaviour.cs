namespace TamsoEngine
{
    // The base class of script components.
    public class MonoBehaviour : Behaviour
    {
    }
}
