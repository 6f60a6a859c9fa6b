namespace TamsoEngine
{
    // Takes away the lows of the sound of its game object's source or listener.
    public sealed partial class AudioHighPassFilter : Behaviour
    {
        public AudioHighPassFilter()
        {
        }
    }
}
