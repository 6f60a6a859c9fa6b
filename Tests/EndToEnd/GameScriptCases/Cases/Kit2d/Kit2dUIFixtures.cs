using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Pointers the kit's UI tables script frame by frame: touches, mouse button 0, the mouse
    // position and the wheel.
    public class ScriptedPointers : Kit2dUIPointerInput
    {
        public readonly List<Kit2dUITouch> touches = new List<Kit2dUITouch>();
        public bool multiTouch;
        public bool mouseDown, mouseHeld, mouseUp;
        public Vector2 mousePosition;
        public float wheel;

        public override bool MultiTouchEnabled { get { return multiTouch; } }
        public override int TouchCount { get { return touches.Count; } }
        public override Kit2dUITouch TouchAt(int index) { return touches[index]; }
        public override bool MouseDown { get { return mouseDown; } }
        public override bool MouseHeld { get { return mouseHeld; } }
        public override bool MouseUp { get { return mouseUp; } }
        public override Vector2 MousePosition { get { return mousePosition; } }
        public override float Wheel { get { return wheel; } }

        public void Touch(int phase, int id, Vector2 position)
        {
            touches.Clear();
            touches.Add(new Kit2dUITouch(phase, id, position, Vector2.Zero, 0.02f));
        }

        // One finger's frames on the UI scene's vertical through the origin: down at the first
        // height, moved through the others, lifted at the last.
        public IEnumerator Stroke(int id, params float[] heights)
        {
            Touch(0, id, UIScene.Screen(0, heights[0]));
            yield return null;
            for (int i = 1; i < heights.Length; i++)
            {
                Touch(1, id, UIScene.Screen(0, heights[i]));
                yield return null;
            }
            Touch(3, id, UIScene.Screen(0, heights[heights.Length - 1]));
            yield return null;
            touches.Clear();
        }

        public void Mouse(bool down, bool held, bool up, Vector2 position)
        {
            mouseDown = down;
            mouseHeld = held;
            mouseUp = up;
            mousePosition = position;
        }
    }

    // Receives the item messages of the tables and notes them.
    public class UIMessageReceiver : MonoBehaviour
    {
        public static readonly List<string> Received = new List<string>();

        void OnStarted() { Received.Add("message started"); }
        void OnEnded() { Received.Add("message ended"); }
        void OnTapped() { Received.Add("message tapped"); }
        void OnLifted() { Received.Add("message lifted"); }
        void OnPress() { Received.Add("message press"); }
    }

    // A scene for the UI tables: an orthographic camera of size 5 ten units before the origin on
    // the 128 × 128 window (12.8 pixels a unit, the origin at pixel (64, 64)), a router picking
    // through it, and scripted pointers.
    public class UIScene
    {
        public const float PixelsPerUnit = 12.8f;
        public readonly Camera camera;
        public readonly Kit2dUIInputRouter router;
        public readonly ScriptedPointers pointers;
        readonly List<GameObject> made = new List<GameObject>();

        public UIScene() : this(new ScriptedPointers())
        {
        }

        public UIScene(ScriptedPointers source)
        {
            pointers = source;
            Kit2dUIPointerInput.Current = pointers;
            camera = Kit2dFixtures.OrthographicCamera("UI Camera", 5);
            camera.transform.position = new Vector3(0, 0, -10);
            made.Add(camera.gameObject);
            GameObject holder = new GameObject("Router");
            holder.SetActive(false);
            router = holder.AddComponent<Kit2dUIInputRouter>();
            router.pickCamera = camera;
            holder.SetActive(true);
            made.Add(holder);
        }

        // The notes as one text, separated by ", "; the notes are cleared.
        public static string Joined(List<string> notes)
        {
            string text = string.Join(", ", notes.ToArray());
            notes.Clear();
            return text;
        }

        public static IEnumerator Frames(int count)
        {
            for (int i = 0; i < count; i++)
                yield return null;
        }

        public static Vector2 Screen(float x, float y)
        {
            return new Vector2(64 + x * PixelsPerUnit, 64 + y * PixelsPerUnit);
        }

        // An item with a box of 2 × 2 units at (x, y).
        public Kit2dUIItem Item(string name, float x, float y)
        {
            GameObject go = new GameObject(name);
            go.transform.position = new Vector3(x, y, 0);
            go.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
            made.Add(go);
            return go.AddComponent<Kit2dUIItem>();
        }

        public GameObject Track(GameObject go)
        {
            made.Add(go);
            return go;
        }

        // Every event of the item noted as "name event".
        public static void Note(Kit2dUIItem item, List<string> notes)
        {
            string n = item.name + " ";
            item.PressStarted += () => notes.Add(n + "PressStarted");
            item.PressStartedWithItem += i => notes.Add(n + "PressStartedWithItem");
            item.PressEnded += () => notes.Add(n + "PressEnded");
            item.PressEndedWithItem += i => notes.Add(n + "PressEndedWithItem");
            item.Tapped += () => notes.Add(n + "Tapped");
            item.TappedWithItem += i => notes.Add(n + "TappedWithItem");
            item.PointerLifted += () => notes.Add(n + "PointerLifted");
            item.PointerLiftedWithItem += i => notes.Add(n + "PointerLiftedWithItem");
            item.PointerEntered += () => notes.Add(n + "PointerEntered");
            item.PointerLeft += () => notes.Add(n + "PointerLeft");
        }

        public void Dispose()
        {
            foreach (GameObject go in made)
            {
                if (go != null)
                    Object.DestroyImmediate(go);
            }
            Kit2dUIPointerInput.Current = null;
        }
    }
}
