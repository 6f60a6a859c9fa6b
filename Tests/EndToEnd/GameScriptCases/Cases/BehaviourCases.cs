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
            TargetFollower follower = marker.AddComponent<TargetFollower>();
            yield return null;
            yield return null;
            t.Exact("the marker follows on the ground plane", marker.transform.position, new Vector3(2, -1, 3));
            ball.transform.position = new Vector3(-4, 9, 1);
            yield return null;
            t.Exact("every frame", marker.transform.position, new Vector3(-4, -1, 1));
            Object.DestroyImmediate(ball);
            yield return null;
            t.Exact("with its object gone it stays put", marker.transform.position, new Vector3(-4, -1, 1));
            // The renderer it would show is not part of this scene; the release itself stands.
            try
            {
                marker.SendMessage(GameNames.ReleaseMessage);
            }
            catch (System.NullReferenceException)
            {
            }
            t.True("the release message releases it", Members.Get<bool>(follower, "released"));
            GameObject other = new GameObject(GameNames.FollowTargetName);
            Members.Set(follower, "followTarget", other);
            other.transform.position = new Vector3(7, 7, 7);
            yield return null;
            t.Exact("once released it does not move", marker.transform.position, new Vector3(-4, -1, 1));
            Members.Call(follower, "Main");
            Object.DestroyImmediate(other);
            Object.DestroyImmediate(marker);
        }
    }
}
