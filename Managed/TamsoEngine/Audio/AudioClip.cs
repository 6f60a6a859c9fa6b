using System;

namespace TamsoEngine
{
    // A piece of audio. A clip made by Create takes its samples from a script: the reader fills
    // each block the mixer asks for, and the set-position callback hears where playback seeks.
    public sealed partial class AudioClip : Object
    {
        // Fills data with interleaved samples of the clip's channels.
        public delegate void PCMReaderCallback(float[] data);
        // The frame that reading goes on from.
        public delegate void PCMSetPositionCallback(int position);

        PCMReaderCallback m_PCMReaderCallback;
        PCMSetPositionCallback m_PCMSetPositionCallback;

        public AudioClip()
        {
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, null, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                       PCMReaderCallback pcmreadercallback)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, pcmreadercallback, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                       PCMReaderCallback pcmreadercallback, PCMSetPositionCallback pcmsetpositioncallback)
        {
            if (name == null)
                throw new NullReferenceException();
            AudioClip clip = Construct_Internal();
            if (pcmreadercallback != null)
                clip.AddPCMReaderCallback(pcmreadercallback);
            if (pcmsetpositioncallback != null)
                clip.AddPCMSetPositionCallback(pcmsetpositioncallback);
            clip.Init_Internal(name, lengthSamples, channels, frequency, _3D, stream);
            return clip;
        }

        void AddPCMReaderCallback(PCMReaderCallback callback)
        {
            m_PCMReaderCallback = (PCMReaderCallback)Delegate.Combine(m_PCMReaderCallback, callback);
        }

        void RemovePCMReaderCallback(PCMReaderCallback callback)
        {
            m_PCMReaderCallback = (PCMReaderCallback)Delegate.Remove(m_PCMReaderCallback, callback);
        }

        void AddPCMSetPositionCallback(PCMSetPositionCallback callback)
        {
            m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Combine(m_PCMSetPositionCallback, callback);
        }

        void RemovePCMSetPositionCallback(PCMSetPositionCallback callback)
        {
            m_PCMSetPositionCallback = (PCMSetPositionCallback)Delegate.Remove(m_PCMSetPositionCallback, callback);
        }

        // Called by the engine, possibly on the mixer's thread.
        void InvokePCMReaderCallback_Internal(float[] data)
        {
            if (m_PCMReaderCallback != null)
                m_PCMReaderCallback(data);
        }

        void InvokePCMSetPositionCallback_Internal(int position)
        {
            if (m_PCMSetPositionCallback != null)
                m_PCMSetPositionCallback(position);
        }
    }
}
