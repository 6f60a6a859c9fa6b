namespace TamsoEngine
{
    // Records from the device's microphones into clips.
    public sealed partial class Microphone
    {
        public Microphone()
        {
        }
    }
}
