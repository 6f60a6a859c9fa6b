namespace TamsoEngine
{
    // The global output settings of the audio system.
    public sealed partial class AudioSettings
    {
        public AudioSettings()
        {
        }
    }
}
