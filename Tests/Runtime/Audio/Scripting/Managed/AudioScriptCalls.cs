using System;
using TamsoEngine;

namespace TamsoTests
{
    // The audio calls as a script makes them. Each returns what the call raised as
    // "Type:message", or "" when nothing was raised.
    public static class AudioScriptCalls
    {
        static string Raised(Action action)
        {
            try
            {
                action();
                return "";
            }
            catch (System.Reflection.TargetInvocationException e)
            {
                return e.InnerException.GetType().FullName + ":" + e.InnerException.Message;
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ":" + e.Message;
            }
        }

        public static string PlayWithSampleDelay(AudioSource source, long delay)
        {
            return Raised(() => source.Play((ulong)delay));
        }

        public static string PlayDelayed(AudioSource source, float delay)
        {
            return Raised(() => source.PlayDelayed(delay));
        }

        public static string PlayScheduled(AudioSource source, double time)
        {
            return Raised(() => source.PlayScheduled(time));
        }

        public static string PlayOneShot(AudioSource source, AudioClip clip)
        {
            return Raised(() => source.PlayOneShot(clip));
        }

        // The one source in the scene after the call; null when there is not exactly one.
        public static AudioSource PlayClipAtPoint(AudioClip clip, Vector3 position, float volume)
        {
            AudioSource.PlayClipAtPoint(clip, position, volume);
            AudioSource[] sources = TamsoEngine.Object.FindObjectsOfType<AudioSource>();
            return sources.Length == 1 ? sources[0] : null;
        }

        public static string PauseAndPlay(AudioSource source)
        {
            return Raised(() => { source.Pause(); source.Play(); });
        }

        public static string SetPitch(AudioSource source, float pitch)
        {
            return Raised(() => source.pitch = pitch);
        }

        // A new component of the audio type on a new game object, each of its float properties
        // set to NaN and to infinity: the names of those whose value changed or that raised.
        public static string NonFiniteSetters(string typeName)
        {
            string result = "";
            string raised = Raised(() => result = NonFiniteSettersOf(typeName));
            return raised != "" ? raised : result;
        }

        static string NonFiniteSettersOf(string typeName)
        {
            Type type = typeof(AudioSource).Assembly.GetType("TamsoEngine." + typeName);
            // A filter sits on a game object that plays or hears sound.
            GameObject holder = new GameObject("Audio " + typeName);
            Component component = type == typeof(AudioSource) || type == typeof(AudioListener) || type == typeof(AudioReverbZone)
                                      ? holder.AddComponent(type)
                                      : holder.AddComponent<AudioSource>().gameObject.AddComponent(type);
            if (component == null)
                return "no " + typeName + " could be added";
            System.Collections.Generic.List<string> changed = new System.Collections.Generic.List<string>();
            foreach (System.Reflection.PropertyInfo property in type.GetProperties())
            {
                if (property.PropertyType != typeof(float) || !property.CanRead || !property.CanWrite)
                    continue;
                object target = property.GetGetMethod().IsStatic ? null : component;
                float before = (float)property.GetValue(target, null);
                foreach (float value in new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity })
                {
                    string raised = Raised(() => property.SetValue(target, value, null));
                    float after = (float)property.GetValue(target, null);
                    if (raised != "" || !after.Equals(before))
                        changed.Add(property.Name + " " + value + (raised != "" ? " raised " + raised : " gave " + after));
                }
            }
            TamsoEngine.Object.DestroyImmediate(component.gameObject);
            return string.Join(", ", changed.ToArray());
        }

        public static string CreateClip(int lengthSamples, int channels, int frequency, bool stream)
        {
            return Raised(() => AudioClip.Create("made", lengthSamples, channels, frequency, false, stream));
        }

        public static string ReadVolume(AudioSource source)
        {
            return Raised(() => { float volume = source.volume; });
        }

        public static string SetClip(AudioSource source, AudioClip clip)
        {
            return Raised(() => source.clip = clip);
        }

        public static bool ClipIs(AudioSource source, AudioClip clip)
        {
            return source.clip == clip;
        }

        public static string SetListenerVolume(float volume)
        {
            return Raised(() => AudioListener.volume = volume);
        }

        public static float ListenerVolume()
        {
            return AudioListener.volume;
        }

        // -1 when the array has another length, else the sum of its magnitudes.
        public static float OutputDataMagnitude(AudioSource source)
        {
            float[] samples = source.GetOutputData(1024, 0);
            if (samples.Length != 1024)
                return -1.0f;
            float sum = 0.0f;
            foreach (float sample in samples)
                sum += Math.Abs(sample);
            return sum;
        }

        // The three retired properties read and written; their reads summed.
        public static string RetiredProperties(AudioSource source)
        {
            float sum = 0.0f;
            string raised = Raised(() =>
            {
                sum += source.minVolume + source.maxVolume + source.rolloffFactor;
                source.minVolume = 1.0f;
                source.maxVolume = 1.0f;
                source.rolloffFactor = 1.0f;
            });
            return raised + sum;
        }

        public static string CreateClipWithoutName()
        {
            return Raised(() => AudioClip.Create(null, 100, 1, 44100, false, false));
        }

        // Reads a clip into 7 floats whose last one starts at 9.
        public static string ReadSevenFloats(AudioClip clip)
        {
            float[] data = new float[7];
            data[6] = 9.0f;
            clip.GetData(data, 0);
            return string.Join(",", data);
        }

        static int s_Phase;

        // A script clip whose reader writes a 441 Hz sine of amplitude 0.5 at 44100 Hz.
        public static AudioClip CreateSineClip()
        {
            s_Phase = 0;
            return AudioClip.Create("sine", 44100, 1, 44100, false, true, WriteSine);
        }

        public static AudioClip CreateSilentClip()
        {
            return AudioClip.Create("silent", 44100, 1, 44100, false, true);
        }

        static void WriteSine(float[] data)
        {
            for (int i = 0; i < data.Length; ++i, ++s_Phase)
                data[i] = 0.5f * (float)Math.Sin(2.0 * Math.PI * 441.0 * s_Phase / 44100.0);
        }

        public static string ClipSummary(AudioClip clip)
        {
            return clip.samples + " " + clip.channels + " " + clip.frequency + " " + clip.length + " " + clip.isReadyToPlay;
        }

        public static float SetCutoffFrequency(AudioLowPassFilter filter, float value)
        {
            filter.cutoffFrequency = value;
            return filter.cutoffFrequency;
        }

        public static string ReadCutoffFrequency(AudioLowPassFilter filter)
        {
            return Raised(() => { float unused = filter.cutoffFrequency; });
        }

        public static float SetEchoDelay(AudioEchoFilter filter, float value)
        {
            filter.delay = value;
            return filter.delay;
        }

        public static float SetChorusFeedback(AudioChorusFilter filter, float value)
        {
            filter.feedback = value;
            return filter.feedback;
        }

        public static float SetZoneDecayTime(AudioReverbZone zone, float value)
        {
            zone.decayTime = value;
            return zone.decayTime;
        }

        public static float SetZoneReflectionsDelay(AudioReverbZone zone, float value)
        {
            zone.reflectionsDelay = value;
            return zone.reflectionsDelay;
        }

        public static float SetZoneReverbDelay(AudioReverbZone zone, float value)
        {
            zone.reverbDelay = value;
            return zone.reverbDelay;
        }

        public static float SetReverbFilterRoom(AudioReverbFilter filter, int preset, float room)
        {
            filter.reverbPreset = (AudioReverbPreset)preset;
            filter.room = room;
            return filter.room;
        }

        public static int SetOutputSampleRate(int rate)
        {
            AudioSettings.outputSampleRate = rate;
            return AudioSettings.outputSampleRate;
        }

        // The buffer length the kit holds after the call.
        public static int SetDSPBufferSize(int bufferLength, int numBuffers)
        {
            AudioSettings.SetDSPBufferSize(bufferLength, numBuffers);
            int length;
            int count;
            AudioSettings.GetDSPBufferSize(out length, out count);
            return length;
        }

        public static double DSPTime()
        {
            return AudioSettings.dspTime;
        }
    }
}
