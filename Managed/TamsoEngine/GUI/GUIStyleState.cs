using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The look of a control in one situation: a background texture and a text colour. A state
    // read from a style lives inside that style's record and keeps the style alive.
    // The record's address stays the first field: native code reads it there.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class GUIStyleState
    {
        IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;
#pragma warning disable 414
        // Keeps the texture's wrapper alive while the record refers to it.
        Texture2D m_Background;
#pragma warning restore 414

        public GUIStyleState()
        {
            Init();
        }

        internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
            RefreshBackground();
        }

        ~GUIStyleState()
        {
            if (m_SourceStyle == null)
                Cleanup();
        }

        internal IntPtr nativeRecord { get { return m_Ptr; } }

        public Texture2D background
        {
            get { return GetBackgroundInternal(); }
            set
            {
                SetBackgroundInternal(value);
                m_Background = value;
            }
        }

        internal void RefreshBackground()
        {
            m_Background = GetBackgroundInternal();
        }
    }
}
