namespace TamsoEngine
{
    // Repeats the sound of its game object's source or listener after a delay.
    public sealed partial class AudioEchoFilter : Behaviour
    {
        public AudioEchoFilter()
        {
        }
    }
}
