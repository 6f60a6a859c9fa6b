using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // How a control looks, over one native style record that the style owns: backgrounds and text
    // colours per state, edge offsets, font and text settings, fixed sizes. Controls pass the
    // record to the engine's drawing and measuring.
    // The record's address stays the first field: native code reads it there.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class GUIStyle
    {
#pragma warning disable 649
        // Written by the native side.
        IntPtr m_Ptr;
#pragma warning restore 649
        GUIStyleState m_Normal;
        GUIStyleState m_Hover;
        GUIStyleState m_Active;
        GUIStyleState m_Focused;
        GUIStyleState m_OnNormal;
        GUIStyleState m_OnHover;
        GUIStyleState m_OnActive;
        GUIStyleState m_OnFocused;
        RectOffset m_Border;
        RectOffset m_Padding;
        RectOffset m_Margin;
        RectOffset m_Overflow;
#pragma warning disable 414
        // Keeps the font's wrapper alive while the record refers to it.
        Font m_FontInternal;
#pragma warning restore 414

        static GUIStyle s_None;
        internal static bool showKeyboardFocus = true;

        public GUIStyle()
        {
            Init();
        }

        public GUIStyle(GUIStyle other)
        {
            InitCopy(other);
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        public static GUIStyle none
        {
            get { return s_None ?? (s_None = new GUIStyle()); }
        }

        // The address of the native record, which the engine's calls take.
        internal IntPtr nativeRecord { get { return m_Ptr; } }

        // After new data reached the record: the font and the backgrounds follow it.
        internal void Apply()
        {
            m_FontInternal = GetFontInternal();
            for (int i = 0; i < 8; i++)
                State(i).RefreshBackground();
        }

        public GUIStyleState normal { get { return State(0); } set { AssignState(0, value); } }
        public GUIStyleState hover { get { return State(1); } set { AssignState(1, value); } }
        public GUIStyleState active { get { return State(2); } set { AssignState(2, value); } }
        public GUIStyleState focused { get { return State(3); } set { AssignState(3, value); } }
        public GUIStyleState onNormal { get { return State(4); } set { AssignState(4, value); } }
        public GUIStyleState onHover { get { return State(5); } set { AssignState(5, value); } }
        public GUIStyleState onActive { get { return State(6); } set { AssignState(6, value); } }
        public GUIStyleState onFocused { get { return State(7); } set { AssignState(7, value); } }

        public RectOffset border { get { return Offset(0, ref m_Border); } set { AssignOffset(0, value); } }
        public RectOffset margin { get { return Offset(1, ref m_Margin); } set { AssignOffset(1, value); } }
        public RectOffset padding { get { return Offset(2, ref m_Padding); } set { AssignOffset(2, value); } }
        public RectOffset overflow { get { return Offset(3, ref m_Overflow); } set { AssignOffset(3, value); } }

        public Vector2 clipOffset
        {
            get { return Internal_clipOffset; }
            set { Internal_clipOffset = value; }
        }

        // Whole pixels, halves to the even neighbour.
        public float lineHeight
        {
            get { return Mathf.Round(Internal_GetLineHeight(m_Ptr)); }
        }

        public Font font
        {
            get { return GetFontInternal(); }
            set
            {
                SetFontInternal(value);
                m_FontInternal = value;
            }
        }

        public bool isHeightDependentOnWidth
        {
            get { return fixedHeight == 0 && wordWrap && imagePosition != ImagePosition.ImageOnly; }
        }

        internal bool HeightDependsOnWidth()
        {
            return isHeightDependentOnWidth;
        }

        public static implicit operator GUIStyle(string str)
        {
            if (!GUISkin.current)
            {
                Debug.LogErrorMessage("Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle initialization code to OnGUI");
                return GUISkin.error;
            }
            return GUISkin.current.GetStyle(str);
        }

        public override string ToString()
        {
            return string.Format("GUIStyle '{0}'", name);
        }

        internal static void SetDefaultFontOfStyles(Font font)
        {
            SetDefaultFont(font);
        }

        GUIStyleState State(int index)
        {
            GUIStyleState state = CachedState(index);
            if (state != null)
                return state;
            state = new GUIStyleState(this, GetStyleStatePtr(index));
            switch (index)
            {
                case 0: m_Normal = state; break;
                case 1: m_Hover = state; break;
                case 2: m_Active = state; break;
                case 3: m_Focused = state; break;
                case 4: m_OnNormal = state; break;
                case 5: m_OnHover = state; break;
                case 6: m_OnActive = state; break;
                default: m_OnFocused = state; break;
            }
            return state;
        }

        GUIStyleState CachedState(int index)
        {
            switch (index)
            {
                case 0: return m_Normal;
                case 1: return m_Hover;
                case 2: return m_Active;
                case 3: return m_Focused;
                case 4: return m_OnNormal;
                case 5: return m_OnHover;
                case 6: return m_OnActive;
                default: return m_OnFocused;
            }
        }

        void AssignState(int index, GUIStyleState value)
        {
            AssignStyleState(index, value.nativeRecord);
        }

        RectOffset Offset(int index, ref RectOffset cached)
        {
            if (cached == null)
                cached = new RectOffset(this, GetRectOffsetPtr(index));
            return cached;
        }

        void AssignOffset(int index, RectOffset value)
        {
            AssignRectOffset(index, value.nativeRecord);
        }
    }
}
