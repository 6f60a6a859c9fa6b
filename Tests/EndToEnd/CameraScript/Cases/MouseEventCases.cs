using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Writes the pointer messages its object receives into one shared log, as "Name.Message".
    public class PointerRecorder : MonoBehaviour
    {
        static string log = "";

        // The log since the last call, and a fresh one.
        public static string Take()
        {
            string text = log.TrimEnd();
            log = "";
            return text;
        }

        void Record(string message)
        {
            log += name + "." + message + " ";
        }

        void OnMouseDown() { Record("Down"); }
        void OnMouseUpAsButton() { Record("Click"); }
        void OnMouseUp() { Record("Up"); }
        void OnMouseDrag() { Record("Drag"); }
        void OnMouseEnter() { Record("Enter"); }
        void OnMouseOver() { Record("Over"); }
        void OnMouseExit() { Record("Exit"); }
    }

    // The messages the player sends each frame for the pointer the table sets before the frame.
    public static class MouseEventCases
    {
        static Camera NewCamera(string name, Vector3 position, float depth)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = position;
            Camera camera = gameObject.AddComponent<Camera>();
            camera.depth = depth;
            return camera;
        }

        // A unit box with a recorder ten units along the camera's ray through the screen point.
        static GameObject NewTarget(string name, Camera camera, Vector2 point, int layer)
        {
            Ray ray = camera.ScreenPointToRay(new Vector3(point.x, point.y, 0f));
            GameObject gameObject = new GameObject(name);
            gameObject.layer = layer;
            gameObject.transform.position = ray.origin + ray.direction * 10f;
            gameObject.AddComponent<BoxCollider>();
            gameObject.AddComponent<PointerRecorder>();
            return gameObject;
        }

        static Vector2 At(Camera camera, float x, float y)
        {
            Rect pixels = camera.pixelRect;
            return new Vector2(pixels.x + pixels.width * x, pixels.y + pixels.height * y);
        }

        // One player frame with the pointer at the point and button 0 held or not.
        static IEnumerator Frame(Vector2 point, bool held)
        {
            CameraProbe.SetPointer(point.x, point.y, held);
            yield return null;
        }

        // Over A, then B: the exit goes before the enter and the over, then the over alone.
        public static IEnumerator Hover(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Vector2 left = At(camera, 0.25f, 0.5f), right = At(camera, 0.75f, 0.5f), between = At(camera, 0.5f, 0.5f);
            NewTarget("A", camera, left, 0);
            NewTarget("B", camera, right, 0);
            yield return Frame(between, false);
            t.Text("nothing under the pointer", PointerRecorder.Take(), "");
            yield return Frame(left, false);
            t.Text("onto A", PointerRecorder.Take(), "A.Enter A.Over");
            yield return Frame(left, false);
            t.Text("still over A", PointerRecorder.Take(), "A.Over");
            yield return Frame(right, false);
            t.Text("from A to B", PointerRecorder.Take(), "A.Exit B.Enter B.Over");
            yield return Frame(right, false);
            t.Text("still over B", PointerRecorder.Take(), "B.Over");
            yield return Frame(between, false);
            t.Text("off B", PointerRecorder.Take(), "B.Exit");
        }

        // Press and release over A: the click comes before the release; released elsewhere, none.
        public static IEnumerator Click(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Vector2 over = At(camera, 0.5f, 0.5f), away = At(camera, 0.5f, 0.9f);
            NewTarget("A", camera, over, 0);
            yield return Frame(over, false);
            PointerRecorder.Take();
            yield return Frame(over, true);
            t.Text("the press", PointerRecorder.Take(), "A.Down A.Over");
            yield return Frame(over, true);
            t.Text("held", PointerRecorder.Take(), "A.Drag A.Over");
            yield return Frame(over, false);
            t.Text("released over A", PointerRecorder.Take(), "A.Click A.Up A.Over");
            yield return Frame(over, false);
            t.Text("up", PointerRecorder.Take(), "A.Over");

            yield return Frame(over, true);
            t.Text("pressed again", PointerRecorder.Take(), "A.Down A.Over");
            yield return Frame(away, true);
            t.Text("dragged off", PointerRecorder.Take(), "A.Drag A.Exit");
            yield return Frame(away, false);
            t.Text("released off A", PointerRecorder.Take(), "A.Up");
        }

        // Pressed on A, dragged to B and released there: A gets the drags and the release, B only
        // the hover.
        public static IEnumerator Drag(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Vector2 left = At(camera, 0.25f, 0.5f), right = At(camera, 0.75f, 0.5f);
            NewTarget("A", camera, left, 0);
            NewTarget("B", camera, right, 0);
            yield return Frame(left, false);
            PointerRecorder.Take();
            yield return Frame(left, true);
            t.Text("pressed on A", PointerRecorder.Take(), "A.Down A.Over");
            yield return Frame(right, true);
            t.Text("dragged onto B", PointerRecorder.Take(), "A.Drag A.Exit B.Enter B.Over");
            yield return Frame(right, true);
            t.Text("held over B", PointerRecorder.Take(), "A.Drag B.Over");
            yield return Frame(right, false);
            t.Text("released over B", PointerRecorder.Take(), "A.Up B.Over");
        }

        // A pressed object destroyed before the release hears nothing more; the next press starts
        // afresh.
        public static IEnumerator Destroyed(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Vector2 left = At(camera, 0.25f, 0.5f), right = At(camera, 0.75f, 0.5f);
            GameObject a = NewTarget("A", camera, left, 0);
            NewTarget("B", camera, right, 0);
            yield return Frame(left, true);
            t.Text("pressed on A", PointerRecorder.Take(), "A.Down A.Enter A.Over");
            Object.Destroy(a);
            yield return Frame(left, true);
            t.Text("held after A is gone", PointerRecorder.Take(), "");
            yield return Frame(left, false);
            t.Text("released after A is gone", PointerRecorder.Take(), "");
            yield return Frame(right, true);
            t.Text("pressed on B", PointerRecorder.Take(), "B.Down B.Enter B.Over");
            yield return Frame(right, false);
            t.Text("released over B", PointerRecorder.Take(), "B.Click B.Up B.Over");
        }

        // When the GUI used the mouse, both channels see nothing: the object under the pointer exits.
        public static IEnumerator MouseUsed(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Vector2 over = At(camera, 0.5f, 0.5f);
            NewTarget("A", camera, over, 0);
            yield return Frame(over, false);
            t.Text("onto A", PointerRecorder.Take(), "A.Enter A.Over");
            Type events = typeof(Camera).Assembly.GetType("TamsoEngine.SendMouseEvents");
            MethodInfo send = events.GetMethod("DoSendMouseEvents", BindingFlags.NonPublic | BindingFlags.Static);
            send.Invoke(null, new object[] { 1, 1 });
            t.Text("the GUI used the mouse", PointerRecorder.Take(), "A.Exit");
            yield return Frame(over, false);
            t.Text("the next frame", PointerRecorder.Take(), "A.Enter A.Over");
        }

        // Cameras are looked through in the order of allCameras; the later one's collider wins. A
        // camera without a far plane that clears the picture hides what earlier cameras found.
        public static IEnumerator CameraOrder(CaseTable t)
        {
            PointerRecorder.Take();
            Camera first = NewCamera("First", new Vector3(0f, 0f, -10f), 0f);
            Camera second = NewCamera("Second", new Vector3(100f, 0f, -10f), 1f);
            Vector2 center = At(first, 0.5f, 0.5f);
            NewTarget("X", first, center, 0);
            NewTarget("Y", second, center, 0);
            Camera[] cameras = Camera.allCameras;
            t.True("the cameras in depth order", cameras.Length == 2 && cameras[0] == first && cameras[1] == second);
            yield return Frame(center, false);
            t.Text("the later camera wins", PointerRecorder.Take(), "Y.Enter Y.Over");
            first.depth = 2f;
            cameras = Camera.allCameras;
            t.True("a new depth reorders them", cameras.Length == 2 && cameras[0] == second && cameras[1] == first);
            yield return Frame(center, false);
            t.Text("the first camera now later", PointerRecorder.Take(), "Y.Exit X.Enter X.Over");

            Camera blind = NewCamera("Blind", new Vector3(-100f, 0f, -10f), 3f);
            blind.farClipPlane = 0f;
            blind.clearFlags = CameraClearFlags.Depth;
            yield return Frame(center, false);
            t.Text("a camera without a far plane clearing the depth only", PointerRecorder.Take(), "X.Over");
            blind.clearFlags = CameraClearFlags.SolidColor;
            yield return Frame(center, false);
            t.Text("one clearing the colour", PointerRecorder.Take(), "X.Exit");
            blind.clearFlags = CameraClearFlags.Skybox;
            yield return Frame(center, false);
            t.Text("one clearing to the skybox", PointerRecorder.Take(), "");
        }

        // The colliders hit are those on layers both masks hold, never layer 2; an event mask of 0
        // still lets the GUI layer hit its elements.
        public static IEnumerator Masks(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Vector2 left = At(camera, 0.2f, 0.5f), middle = At(camera, 0.5f, 0.5f), right = At(camera, 0.8f, 0.5f);
            NewTarget("Hidden", camera, middle, 2);
            NewTarget("Culled", camera, left, 8);
            NewTarget("Ignored", camera, right, 9);
            yield return Frame(middle, false);
            t.Text("layer 2 is never hit", PointerRecorder.Take(), "");
            t.True("though a ray for layer 2 finds it", Physics.Raycast(camera.ScreenPointToRay(new Vector3(middle.x, middle.y, 0f)), 100f, 1 << 2));

            camera.cullingMask = ~(1 << 8);
            camera.eventMask = ~(1 << 9);
            yield return Frame(left, false);
            t.Text("outside the culling mask", PointerRecorder.Take(), "");
            yield return Frame(right, false);
            t.Text("outside the event mask", PointerRecorder.Take(), "");
            camera.cullingMask = -1;
            camera.eventMask = -1;
            yield return Frame(right, false);
            t.Text("inside both", PointerRecorder.Take(), "Ignored.Enter Ignored.Over");

            camera.gameObject.AddComponent<GUILayer>();
            GameObject panel = new GameObject("Panel");
            panel.transform.position = new Vector3(0.5f, 0.5f, 0f);
            panel.AddComponent<GUITexture>();
            panel.AddComponent<PointerRecorder>();
            // The layer takes up new elements when it draws.
            yield return Frame(new Vector2(-1f, -1f), false);
            PointerRecorder.Take();
            yield return Frame(right, false);
            t.Text("the GUI element and the collider", PointerRecorder.Take(), "Panel.Enter Panel.Over Ignored.Enter Ignored.Over");
            camera.eventMask = 0;
            yield return Frame(right, false);
            t.Text("an event mask of 0 keeps the GUI channel", PointerRecorder.Take(), "Panel.Over Ignored.Exit");
        }

        // A camera's pixel rectangle holds its left and bottom edges, not its right and top ones.
        public static IEnumerator Edges(CaseTable t)
        {
            PointerRecorder.Take();
            Camera camera = NewCamera("Camera", new Vector3(0f, 0f, -10f), 0f);
            Rect pixels = camera.pixelRect;
            Vector2 rightEdge = new Vector2(pixels.x + pixels.width, pixels.y + pixels.height * 0.5f);
            Vector2 topEdge = new Vector2(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height);
            Vector2 leftEdge = new Vector2(pixels.x, pixels.y + pixels.height * 0.5f);
            Vector2 bottomEdge = new Vector2(pixels.x + pixels.width * 0.5f, pixels.y);
            NewTarget("Right", camera, rightEdge, 0);
            NewTarget("Top", camera, topEdge, 0);
            NewTarget("Left", camera, leftEdge, 0);
            NewTarget("Bottom", camera, bottomEdge, 0);
            yield return Frame(rightEdge, false);
            t.Text("on the right edge", PointerRecorder.Take(), "");
            yield return Frame(topEdge, false);
            t.Text("on the top edge", PointerRecorder.Take(), "");
            yield return Frame(new Vector2(rightEdge.x - 0.5f, rightEdge.y), false);
            t.Text("just inside the right edge", PointerRecorder.Take(), "Right.Enter Right.Over");
            yield return Frame(leftEdge, false);
            t.Text("on the left edge", PointerRecorder.Take(), "Right.Exit Left.Enter Left.Over");
            yield return Frame(bottomEdge, false);
            t.Text("on the bottom edge", PointerRecorder.Take(), "Left.Exit Bottom.Enter Bottom.Over");
        }
    }
}
