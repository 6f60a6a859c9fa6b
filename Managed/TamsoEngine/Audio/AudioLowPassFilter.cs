namespace TamsoEngine
{
    // Takes away the highs of the sound of its game object's source or listener.
    public sealed partial class AudioLowPassFilter : Behaviour
    {
        public AudioLowPassFilter()
        {
        }
    }
}
