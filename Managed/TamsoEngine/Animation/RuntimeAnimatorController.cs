namespace TamsoEngine
{
    // The controller an Animator plays: its layers, state machines, parameters and clips.
    public partial class RuntimeAnimatorController : Object
    {
    }
}
