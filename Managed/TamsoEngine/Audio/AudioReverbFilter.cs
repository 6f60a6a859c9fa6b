namespace TamsoEngine
{
    // A room reverberation in the sound of its game object's source or listener.
    public sealed partial class AudioReverbFilter : Behaviour
    {
        public AudioReverbFilter()
        {
        }
    }
}
