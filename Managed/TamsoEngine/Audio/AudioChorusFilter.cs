namespace TamsoEngine
{
    // Mixes delayed, modulated copies into the sound of its game object's source or listener.
    public sealed partial class AudioChorusFilter : Behaviour
    {
        public AudioChorusFilter()
        {
        }
    }
}
