using System;
using System.Collections;
using System.Collections.Generic;

namespace TamsoEngine
{
    // The styles of the built-in controls, any number of custom styles, a font and the editing
    // settings. Styles are looked up by name, ignoring case, through a cache built on first use
    // and rebuilt by every change.
    [Serializable]
    public sealed class GUISkin : ScriptableObject
    {
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_box;
        [SerializeField] GUIStyle m_button;
        [SerializeField] GUIStyle m_toggle;
        [SerializeField] GUIStyle m_label;
        [SerializeField] GUIStyle m_textField;
        [SerializeField] GUIStyle m_textArea;
        [SerializeField] GUIStyle m_window;
        [SerializeField] GUIStyle m_horizontalSlider;
        [SerializeField] GUIStyle m_horizontalSliderThumb;
        [SerializeField] GUIStyle m_verticalSlider;
        [SerializeField] GUIStyle m_verticalSliderThumb;
        [SerializeField] GUIStyle m_horizontalScrollbar;
        [SerializeField] GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_verticalScrollbar;
        [SerializeField] GUIStyle m_verticalScrollbarThumb;
        [SerializeField] GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] GUIStyle m_ScrollView;
        [SerializeField] internal GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        Dictionary<string, GUIStyle> styles;

        static GUIStyle ms_Error;
        internal static GUISkin current;

        internal delegate void SkinChangedDelegate();
        internal static SkinChangedDelegate m_SkinChanged;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        internal void OnEnable()
        {
            ApplyStyles();
            foreach (GUIStyle style in styles.Values)
                style.Apply();
        }

        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFontOfStyles(m_Font);
                ApplyStyles();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; ApplyStyles(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; ApplyStyles(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; ApplyStyles(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; ApplyStyles(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; ApplyStyles(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; ApplyStyles(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; ApplyStyles(); } }
        public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; ApplyStyles(); } }
        public GUIStyle horizontalSliderThumb { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; ApplyStyles(); } }
        public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; ApplyStyles(); } }
        public GUIStyle verticalSliderThumb { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; ApplyStyles(); } }
        public GUIStyle horizontalScrollbar { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; ApplyStyles(); } }
        public GUIStyle horizontalScrollbarThumb { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; ApplyStyles(); } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_horizontalScrollbarLeftButton; } set { m_horizontalScrollbarLeftButton = value; ApplyStyles(); } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_horizontalScrollbarRightButton; } set { m_horizontalScrollbarRightButton = value; ApplyStyles(); } }
        public GUIStyle verticalScrollbar { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; ApplyStyles(); } }
        public GUIStyle verticalScrollbarThumb { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; ApplyStyles(); } }
        public GUIStyle verticalScrollbarUpButton { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; ApplyStyles(); } }
        public GUIStyle verticalScrollbarDownButton { get { return m_verticalScrollbarDownButton; } set { m_verticalScrollbarDownButton = value; ApplyStyles(); } }
        public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; ApplyStyles(); } }

        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; ApplyStyles(); } }

        public GUISettings settings { get { return m_Settings; } }

        // Red text that stretches in height: what a missing style draws with.
        internal static GUIStyle error
        {
            get { return ms_Error ?? (ms_Error = new GUIStyle()); }
        }

        internal void ApplyStyles()
        {
            if (m_CustomStyles == null)
                Debug.LogMessage("custom styles is null");
            BuildStyleCache();
        }

        void BuildStyleCache()
        {
            m_box = m_box ?? new GUIStyle();
            m_button = m_button ?? new GUIStyle();
            m_toggle = m_toggle ?? new GUIStyle();
            m_label = m_label ?? new GUIStyle();
            m_window = m_window ?? new GUIStyle();
            m_textField = m_textField ?? new GUIStyle();
            m_textArea = m_textArea ?? new GUIStyle();
            m_horizontalSlider = m_horizontalSlider ?? new GUIStyle();
            m_horizontalSliderThumb = m_horizontalSliderThumb ?? new GUIStyle();
            m_verticalSlider = m_verticalSlider ?? new GUIStyle();
            m_verticalSliderThumb = m_verticalSliderThumb ?? new GUIStyle();
            m_horizontalScrollbar = m_horizontalScrollbar ?? new GUIStyle();
            m_horizontalScrollbarThumb = m_horizontalScrollbarThumb ?? new GUIStyle();
            m_horizontalScrollbarLeftButton = m_horizontalScrollbarLeftButton ?? new GUIStyle();
            m_horizontalScrollbarRightButton = m_horizontalScrollbarRightButton ?? new GUIStyle();
            m_verticalScrollbar = m_verticalScrollbar ?? new GUIStyle();
            m_verticalScrollbarThumb = m_verticalScrollbarThumb ?? new GUIStyle();
            m_verticalScrollbarUpButton = m_verticalScrollbarUpButton ?? new GUIStyle();
            m_verticalScrollbarDownButton = m_verticalScrollbarDownButton ?? new GUIStyle();
            m_ScrollView = m_ScrollView ?? new GUIStyle();

            styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            Register("box", m_box);
            Register("button", m_button);
            Register("toggle", m_toggle);
            Register("label", m_label);
            Register("window", m_window);
            Register("textfield", m_textField);
            Register("textarea", m_textArea);
            Register("horizontalslider", m_horizontalSlider);
            Register("horizontalsliderthumb", m_horizontalSliderThumb);
            Register("verticalslider", m_verticalSlider);
            Register("verticalsliderthumb", m_verticalSliderThumb);
            Register("horizontalscrollbar", m_horizontalScrollbar);
            Register("horizontalscrollbarthumb", m_horizontalScrollbarThumb);
            Register("horizontalscrollbarleftbutton", m_horizontalScrollbarLeftButton);
            Register("horizontalscrollbarrightbutton", m_horizontalScrollbarRightButton);
            Register("verticalscrollbar", m_verticalScrollbar);
            Register("verticalscrollbarthumb", m_verticalScrollbarThumb);
            Register("verticalscrollbarupbutton", m_verticalScrollbarUpButton);
            Register("verticalscrollbardownbutton", m_verticalScrollbarDownButton);
            Register("scrollview", m_ScrollView);
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        styles[style.name] = style;
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = Color.Red;
        }

        void Register(string key, GUIStyle style)
        {
            styles[key] = style;
            style.name = key;
        }

        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogErrorMessage("GUISkin is NULL");
                return null;
            }
            if (styles == null)
                BuildStyleCache();
            GUIStyle found;
            return styles.TryGetValue(styleName, out found) ? found : null;
        }

        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle found = FindStyle(styleName);
            if (found != null)
                return found;
            // Before the first GUI event there is no current event to name; a destroyed skin has
            // no name left to give.
            Event current = Event.current;
            string skinName = this != null ? name : "";
            Debug.LogWarningMessage("Unable to find style '" + styleName + "' in skin '" + skinName + "' " +
                                    (current != null ? current.type.ToString() : "outside a GUI event"));
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFontOfStyles(font);
            if (m_SkinChanged != null)
                m_SkinChanged();
        }

        public IEnumerator GetEnumerator()
        {
            if (styles == null)
                BuildStyleCache();
            return styles.Values.GetEnumerator();
        }
    }
}
