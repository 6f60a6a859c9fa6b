namespace TamsoEngine
{
    // Plays clips in the scene: one main playback that can be paused, delayed and scheduled, and
    // any number of one-shots, all placed at the game object and faded with distance.
    public sealed partial class AudioSource : Behaviour
    {
        public AudioSource()
        {
        }

        public void Play()
        {
            Play(0);
        }

        public void Pause()
        {
            INTERNAL_CALL_Pause(this);
        }

        public void PlayOneShot(AudioClip clip)
        {
            PlayOneShot(clip, 1.0f);
        }

        public static void PlayClipAtPoint(AudioClip clip, Vector3 position)
        {
            PlayClipAtPoint(clip, position, 1.0f);
        }

        // Plays the clip from a game object of its own at the position, which goes when the clip
        // has played through at the current time scale.
        public static void PlayClipAtPoint(AudioClip clip, Vector3 position, float volume)
        {
            GameObject speaker = new GameObject("One shot audio");
            speaker.transform.position = position;
            AudioSource source = (AudioSource)speaker.AddComponent(typeof(AudioSource));
            source.clip = clip;
            source.volume = volume;
            source.Play();
            Destroy(speaker, clip.length * Time.timeScale);
        }

        // The newest numSamples samples of one channel of the main playback; zeros without one.
        public float[] GetOutputData(int numSamples, int channel)
        {
            float[] samples = new float[numSamples];
            GetOutputDataHelper(samples, channel);
            return samples;
        }

        public void GetOutputData(float[] samples, int channel)
        {
            GetOutputDataHelper(samples, channel);
        }

        public float[] GetSpectrumData(int numSamples, int channel, FFTWindow window)
        {
            float[] samples = new float[numSamples];
            GetSpectrumDataHelper(samples, channel, window);
            return samples;
        }

        public void GetSpectrumData(float[] samples, int channel, FFTWindow window)
        {
            GetSpectrumDataHelper(samples, channel, window);
        }
    }
}
