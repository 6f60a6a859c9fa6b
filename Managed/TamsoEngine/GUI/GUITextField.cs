namespace TamsoEngine
{
    // Text fields, text areas and password fields, edited through the on-screen keyboard: a press
    // opens it with the field's text, each repaint takes its text, and when it is done the GUI
    // has changed.
    public partial class GUI
    {
        public static string TextField(Rect position, string text) { return DoTextFieldControl(position, text, -1, false, skin.textField); }
        public static string TextField(Rect position, string text, int maxLength) { return DoTextFieldControl(position, text, maxLength, false, skin.textField); }
        public static string TextField(Rect position, string text, GUIStyle style) { return DoTextFieldControl(position, text, -1, false, style); }
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return DoTextFieldControl(position, text, maxLength, true, style); }

        public static string TextArea(Rect position, string text) { return DoTextFieldControl(position, text, -1, true, skin.textArea); }
        public static string TextArea(Rect position, string text, int maxLength) { return DoTextFieldControl(position, text, maxLength, true, skin.textArea); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return DoTextFieldControl(position, text, -1, true, style); }
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return DoTextFieldControl(position, text, maxLength, false, style); }

        static string DoTextFieldControl(Rect position, string text, int maxLength, bool multiline, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(text);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        // The text of a content that also shows an image.
        internal static string TextFieldWithContent(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent edited = GUIContent.Temp(content.text, content.image);
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, edited, false, maxLength, style, null, '\0');
            return edited.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        // The given password until the keyboard is done, then the typed one; only mask characters
        // are drawn.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            string shown = MaskPasswordForEvent(password, maskChar);
            GUIContent content = GUIContent.Temp(shown);
            bool wasChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, content, false, maxLength, style, password, maskChar);
            string result = changed ? content.text : password;
            changed = changed || wasChanged;
            return result;
        }

        // Mask characters on repaint and mouse down, the password itself on every other event.
        // Outside a GUI pass there is no event: the guard raises its error.
        internal static string MaskPasswordForEvent(string password, char maskChar)
        {
            GUIUtility.CheckOnGUI();
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return "".PadRight(password.Length, maskChar);
            return password;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secureText, char maskChar)
        {
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckOnGUI();
            TextEditor editor = (TextEditor)GUIUtility.GetControlStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.StoreBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.ClampIndices();
            Event e = Event.current;
            switch (e.type)
            {
                case EventType.MouseDown:
                    if (!position.Contains(e.mousePosition))
                        break;
                    GUIUtility.hotControl = id;
                    if (hotTextField != -1 && hotTextField != id)
                    {
                        TextEditor previous = (TextEditor)GUIUtility.GetControlStateObject(typeof(TextEditor), hotTextField);
                        previous.touchKeyboard = null;
                    }
                    hotTextField = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.touchKeyboard = TouchScreenKeyboard.Open(secureText ?? content.text,
                                                                       TouchScreenKeyboardType.Default, true, multiline,
                                                                       secureText != null);
                    e.Use();
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                        GUIUtility.hotControl = 0;
                    break;
                case EventType.Repaint:
                    if (editor.touchKeyboard != null)
                    {
                        content.text = editor.touchKeyboard.text;
                        if (maxLength >= 0 && content.text.Length > maxLength)
                            content.text = content.text.Substring(0, maxLength);
                        if (editor.touchKeyboard.done)
                        {
                            editor.touchKeyboard = null;
                            changed = true;
                        }
                    }
                    string text = content.text;
                    if (secureText != null)
                        content.text = MaskPasswordForEvent(text, maskChar);
                    style.Draw(position, content, id, false);
                    content.text = text;
                    break;
            }
        }
    }
}
