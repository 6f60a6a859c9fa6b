namespace TamsoEngine
{
    // Distorts the sound of its game object's source or listener.
    public sealed partial class AudioDistortionFilter : Behaviour
    {
        public AudioDistortionFilter()
        {
        }
    }
}
