using System;
using TamsoEngine;

// Loads the next level every 40 frames, and stays across the loads.
public class Director : MonoBehaviour
{
    int frames;

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Update()
    {
        ++frames;
        if (frames == 40)
            Application.LoadLevel("Noise");
        else if (frames == 80)
            Application.LoadLevel("LowPass");
        else if (frames == 120)
            Application.LoadLevel("Reverb");
    }
}

// Clips for the speakers: 3D, at 44100 Hz, played by the source on the same object.
public static class EffectClips
{
    public const int Rate = 44100;

    public static void Play(AudioSource source, string name, float[] samples, bool loop)
    {
        AudioClip clip = AudioClip.Create(name, samples.Length, 1, Rate, true, false);
        clip.SetData(samples, 0);
        source.clip = clip;
        source.loop = loop;
        source.Play();
    }

    // The same noise every run.
    public static float[] Noise(int length)
    {
        System.Random random = new System.Random(7);
        float[] samples = new float[length];
        for (int i = 0; i < samples.Length; ++i)
            samples[i] = (float)(random.NextDouble() * 0.8 - 0.4);
        return samples;
    }
}

// One impulse every 0.5 s through an echo of 100 ms that halves each repeat.
public class EchoSpeaker : MonoBehaviour
{
    void Awake()
    {
        AudioEchoFilter echo = gameObject.AddComponent<AudioEchoFilter>();
        echo.delay = 100;
        echo.decayRatio = 0.5f;
        echo.dryMix = 1;
        echo.wetMix = 1;
        float[] samples = new float[EffectClips.Rate / 2];
        samples[0] = 0.8f;
        EffectClips.Play(audio, "Impulses", samples, true);
    }
}

// White noise, unfiltered.
public class NoiseSpeaker : MonoBehaviour
{
    void Awake()
    {
        EffectClips.Play(audio, "Noise", EffectClips.Noise(EffectClips.Rate), true);
    }
}

// The same noise through a low-pass filter at 500 Hz.
public class LowPassSpeaker : MonoBehaviour
{
    void Awake()
    {
        AudioLowPassFilter lowPass = gameObject.AddComponent<AudioLowPassFilter>();
        lowPass.cutoffFrequency = 500;
        EffectClips.Play(audio, "Noise", EffectClips.Noise(EffectClips.Rate), true);
    }
}

// A 0.2 s burst of noise, once, inside a large hall around the listener.
public class ReverbSpeaker : MonoBehaviour
{
    void Awake()
    {
        AudioReverbZone zone = gameObject.AddComponent<AudioReverbZone>();
        zone.minDistance = 50;
        zone.maxDistance = 100;
        zone.reverbPreset = AudioReverbPreset.Concerthall;
        EffectClips.Play(audio, "Burst", EffectClips.Noise(EffectClips.Rate / 5), false);
    }
}
