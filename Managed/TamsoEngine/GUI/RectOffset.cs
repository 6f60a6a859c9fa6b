using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // Four edge distances in pixels: a style's border, margin, padding or overflow, or one of the
    // layout's own. An offset read from a style lives inside that style's record.
    // The record's address stays the first field: native code reads it there.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class RectOffset
    {
        IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;

        public RectOffset()
        {
            Init();
        }

        internal RectOffset(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }

        public RectOffset(int left, int right, int top, int bottom)
        {
            Init();
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        ~RectOffset()
        {
            if (m_SourceStyle == null)
                Cleanup();
        }

        internal IntPtr nativeRecord { get { return m_Ptr; } }

        public override string ToString()
        {
            return string.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
        }
    }
}
