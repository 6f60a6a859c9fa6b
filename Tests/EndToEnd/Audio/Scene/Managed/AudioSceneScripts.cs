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
            Application.LoadLevel("Close");
        else if (frames == 80)
            Application.LoadLevel("Reader");
    }
}

// Gives its source a one-second 3D clip of a 440 Hz sine at 0.5 and loops it.
public class ToneSpeaker : MonoBehaviour
{
    void Awake()
    {
        float[] samples = new float[44100];
        for (int i = 0; i < samples.Length; ++i)
            samples[i] = 0.5f * (float)Math.Sin(2.0 * Math.PI * 440.0 * i / 44100.0);
        AudioClip clip = AudioClip.Create("Tone", samples.Length, 1, 44100, true, false);
        clip.SetData(samples, 0);
        AudioSource source = audio;
        source.clip = clip;
        source.loop = true;
        source.Play();
    }
}

// Plays a streamed 3D script clip whose reader writes a 440 Hz sine at 0.5.
public class ReaderSpeaker : MonoBehaviour
{
    int phase;

    void Awake()
    {
        AudioSource source = audio;
        source.clip = AudioClip.Create("Reader", 44100 * 10, 1, 44100, true, true, Read);
        source.Play();
    }

    void Read(float[] data)
    {
        for (int i = 0; i < data.Length; ++i, ++phase)
            data[i] = 0.5f * (float)Math.Sin(2.0 * Math.PI * 440.0 * phase / 44100.0);
    }
}
