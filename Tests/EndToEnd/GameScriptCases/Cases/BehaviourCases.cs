using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The small behaviours over frames.
    public static class BehaviourCases
    {
        // Enough wrappers made inside internal calls that collections run inside them.
        public static IEnumerator CollectionsInsideInternalCalls(CaseTable t)
        {
            GameObject last = null;
            for (int i = 0; i < 200000; i++)
            {
                last = new GameObject("Short-lived");
                last.transform.position = new Vector3(i, 0, 0);
            }
            t.Exact("the last object keeps its place", last.transform.position, new Vector3(199999, 0, 0));
            yield return null;
        }

        public static IEnumerator RotationKeeper(CaseTable t)
        {
            GameObject ball = new GameObject("Rolling");
            GameObject child = new GameObject("Shine");
            child.transform.parent = ball.transform;
            child.AddComponent<RotationKeeper>();
            for (int frame = 1; frame <= 3; frame++)
            {
                ball.transform.rotation = Quaternion.Euler(30 * frame, 45 * frame, 0);
                yield return null;
                t.Near("the child stays unrotated in world space", child.transform.rotation, Quaternion.Identity, 1e-5f);
            }
            Object.DestroyImmediate(ball);
        }

        public static IEnumerator QuitOnEscape(CaseTable t)
        {
            GameObject holder = new GameObject("Quitter");
            holder.AddComponent<QuitOnEscape>();
            yield return null;
            t.True("no key, no quit", !GameProbe.TakeQuitRequest());
            GameProbe.SetKeyHeld((int)KeyCode.Escape, true);
            yield return null;
            t.True("escape held quits", GameProbe.TakeQuitRequest());
            yield return null;
            t.True("and again while it stays held", GameProbe.TakeQuitRequest());
            GameProbe.SetKeyHeld((int)KeyCode.Escape, false);
            yield return null;
            t.True("released, no quit", !GameProbe.TakeQuitRequest());
            Object.DestroyImmediate(holder);
        }

        public static IEnumerator TargetFollower(CaseTable t)
        {
            GameObject ball = new GameObject(GameNames.FollowTargetName);
            ball.transform.position = new Vector3(2, 5, 3);
            GameObject marker = new GameObject("Marker");
            marker.transform.position = new Vector3(0, -1, 0);
            Renderer drawn = (Renderer)marker.AddComponent("MeshRenderer");
            TargetFollower follower = marker.AddComponent<TargetFollower>();
            t.True("a new renderer draws", drawn.enabled);
            yield return null;
            t.True("the marker starts hidden", !marker.renderer.enabled);
            yield return null;
            t.Exact("the marker follows on the ground plane", marker.transform.position, new Vector3(2, -1, 3));
            ball.transform.position = new Vector3(-4, 9, 1);
            yield return null;
            t.Exact("every frame", marker.transform.position, new Vector3(-4, -1, 1));
            t.True("and stays hidden while it follows", !drawn.enabled);
            Object.DestroyImmediate(ball);
            yield return null;
            t.Exact("with its object gone it stays put", marker.transform.position, new Vector3(-4, -1, 1));
            t.True("and hidden", !drawn.enabled);
            marker.SendMessage(GameNames.ReleaseMessage);
            t.True("the release message shows it", drawn.enabled);
            GameObject other = new GameObject(GameNames.FollowTargetName);
            Members.Set(follower, "followTarget", other);
            other.transform.position = new Vector3(7, 7, 7);
            yield return null;
            t.Exact("once released it is drawn where it stands", marker.transform.position, new Vector3(-4, -1, 1));
            t.True("and stays shown", drawn.enabled);
            Members.Call(follower, "Main");
            Object.DestroyImmediate(other);
            Object.DestroyImmediate(marker);
        }

        // The renderer's switch, read back from the native renderer, on its own and through its
        // game object.
        public static IEnumerator RendererSwitch(CaseTable t)
        {
            GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
            Renderer renderer = cube.renderer;
            t.True("a primitive has a renderer that draws", renderer != null && renderer.enabled);
            renderer.enabled = false;
            t.True("switched off", !cube.renderer.enabled);
            yield return null;
            t.True("it stays off over a frame", !renderer.enabled);
            renderer.enabled = true;
            t.True("and on again", cube.renderer.enabled);
            Object.DestroyImmediate(cube);
            t.Raises<System.NullReferenceException>("a destroyed renderer's switch raises", () => renderer.enabled.ToString());
        }
    }
}
