namespace TamsoEngine
{
    // A sphere of room reverberation around its game object.
    public sealed partial class AudioReverbZone : Behaviour
    {
        public AudioReverbZone()
        {
        }
    }
}
