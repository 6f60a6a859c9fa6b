using System;

namespace TamsoEngine
{
    // The window that asks the user whether scripts may use the camera or the microphone. The
    // engine adds it to a hidden game object while a request is pending and destroys that object
    // once the request is answered. The dialog draws with a skin of its own, made when it starts
    // and destroyed with it.
    internal sealed class UserAuthorizationDialog : MonoBehaviour
    {
        const int WindowWidth = 385;
        const int WindowHeight = 155;
        const string IconName = "WarningSign.psd";
        const string Title = "Authorization Request";

        static readonly Color TextColor = new Color(0.9f, 0.9f, 0.9f, 1f);
        static readonly Color BackgroundColor = new Color(0.9f, 0.9f, 0.9f, 0.7f);

        // Where the user's answer goes: the application, or a test's recorder in its place.
        internal static Action<bool, bool> reply = Application.ReplyToUserAuthorizationRequest;

        Texture2D icon;
        Rect windowRect;
        GUISkin skin;

        void Start()
        {
            icon = Resources.GetBuiltinResource(typeof(Texture2D), IconName) as Texture2D;
            if (Screen.width < WindowWidth || Screen.height < WindowHeight)
            {
                Debug.LogErrorMessage("The screen is too small to show the authorization dialog; the request is denied.");
                reply(false, false);
                return;
            }
            windowRect = new Rect(Screen.width / 2 - WindowWidth / 2, Screen.height / 2 - WindowHeight / 2, WindowWidth, WindowHeight);
            skin = MakeSkin();
        }

        void OnGUI()
        {
            // A dialog that denied at start has no skin and shows nothing.
            if (skin == null)
                return;
            GUISkin saved = GUI.skin;
            GUI.skin = skin;
            windowRect = GUI.Window(0, windowRect, DrawWindow, Title);
            GUI.skin = saved;
        }

        void OnDestroy()
        {
            if (skin != null)
                DestroyImmediate(skin);
        }

        void DrawWindow(int id)
        {
            UserAuthorization mode = Application.authorizationRequestMode;
            GUI.backgroundColor = BackgroundColor;
            GUILayout.FlexibleSpace();
            GUILayout.BeginHorizontal("box");
            GUILayout.Label(GUIContent.Temp(RequestText(mode), icon));
            GUILayout.EndHorizontal();
            GUILayout.FlexibleSpace();
            GUI.backgroundColor = Color.White;
            GUILayout.BeginHorizontal();
            if (GUILayout.Button("Deny"))
                reply(false, false);
            GUILayout.FlexibleSpace();
            if (GUILayout.Button("Always Allow"))
                reply(true, true);
            GUILayout.Space(5);
            if (GUILayout.Button("Allow"))
                reply(true, false);
            GUILayout.EndHorizontal();
        }

        static string RequestText(UserAuthorization mode)
        {
            switch (mode)
            {
                case UserAuthorization.WebCam:
                    return "The application asks to use\nthe camera.";
                case UserAuthorization.Microphone:
                    return "The application asks to use\nthe microphone.";
                case UserAuthorization.WebCam | UserAuthorization.Microphone:
                    return "The application asks to use\nthe camera and the microphone.";
                default:
                    return "";
            }
        }

        // The default styles of a fresh skin with the dialog's textures, colours and spacing.
        static GUISkin MakeSkin()
        {
            GUISkin made = (GUISkin)ScriptableObject.CreateInstance("GUISkin");

            GUIStyle box = made.box;
            SetState(box.normal, "GameSkin/box.png", TextColor);
            box.border = Uniform(6);
            box.margin = Uniform(4);
            box.padding = new RectOffset(6, 6, 4, 4);

            GUIStyle button = made.button;
            SetState(button.normal, "GameSkin/button.png", TextColor);
            SetState(button.hover, "GameSkin/button hover.png", Color.White);
            SetState(button.active, "GameSkin/button active.png", TextColor);
            button.border = Uniform(6);
            button.margin = Uniform(4);
            button.padding = new RectOffset(8, 8, 4, 4);

            GUIStyle label = made.label;
            label.normal.textColor = TextColor;
            label.margin = Uniform(4);
            label.padding = new RectOffset(6, 6, 4, 4);
            label.alignment = TextAnchor.UpperLeft;

            GUIStyle window = made.window;
            SetState(window.normal, "GameSkin/window.png", Color.White);
            window.border = new RectOffset(8, 8, 18, 8);
            window.padding = new RectOffset(8, 8, 20, 5);
            window.alignment = TextAnchor.UpperCenter;
            window.contentOffset = new Vector2(0, -18);
            return made;
        }

        static void SetState(GUIStyleState state, string textureName, Color textColor)
        {
            state.background = Resources.GetBuiltinResource<Texture2D>(textureName);
            state.textColor = textColor;
        }

        static RectOffset Uniform(int size)
        {
            return new RectOffset(size, size, size, size);
        }
    }
}
