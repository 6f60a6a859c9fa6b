using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class ObjectCases
    {
        // Equality follows the engine: destroyed objects equal null and each other.
        public static void NullRule(CaseTable t)
        {
            GameObject live = new GameObject("Probe");
            t.True("live != null", live != null);
            t.True("live converts to true", live);
            t.True("live is not Equals(null)", !live.Equals(null));
            t.True("live is not Equals(\"x\")", !live.Equals("x"));
            GameObject same = live;
            t.True("live == itself", live == same);
            t.Text("ToString of a transform", live.transform.ToString(), "Probe (TamsoEngine.Transform)");
            t.Text("ToString of a game object", live.ToString(), "Probe (TamsoEngine.GameObject)");

            Object second = ObjectProbe.Rewrap(live);
            t.True("a second wrapper is another reference", !ReferenceEquals(second, live));
            t.True("two wrappers of one live object are equal", second == live && live.Equals(second));

            Receiver script = live.AddComponent<Receiver>();
            Object byID = ObjectProbe.Rewrap(script);
            t.True("a live script found only by its ID counts as dead", byID == null);
            t.True("the script itself is alive", script != null);

            GameObject gone = new GameObject("Gone");
            int id = gone.GetInstanceIdentifier();
            Object.DestroyImmediate(gone);
            t.True("destroyed == null", gone == null);
            t.True("destroyed != null is false", !(gone != null));
            t.True("destroyed converts to false", !gone);
            t.True("destroyed Equals(null)", gone.Equals(null));
            t.True("destroyed Equals(\"x\")", gone.Equals("x"));
            t.Equal("destroyed GetHashCode is the old ID", gone.GetHashCode(), id);
            t.Text("destroyed ToString", gone.ToString(), "null");
            t.True("the reference itself is not null", !ReferenceEquals(gone, null));

            GameObject alsoGone = new GameObject("Also gone");
            Object.DestroyImmediate(alsoGone);
            t.True("two destroyed objects are equal", gone == alsoGone);
            t.True("a destroyed and a live object differ", gone != live);
        }

        // Copies with whole hierarchies, remapped references and "(Clone)" names.
        public static void Cloning(CaseTable t)
        {
            t.Raises<ArgumentException>("CloneObject(null)", () => Object.CloneObject(null));
            t.Raises<ArgumentException>("CloneObject(null, position, rotation)",
                                        () => Object.CloneObject(null, Vector3.Zero, Quaternion.Identity));
            GameObject gone = new GameObject("Gone");
            Object.DestroyImmediate(gone);
            t.Raises<NullReferenceException>("CloneObject of a destroyed object", () => Object.CloneObject(gone));

            GameObject ball = new GameObject("Ball");
            GameObject spot = new GameObject("Spot");
            spot.transform.parent = ball.transform;
            Holder holder = ball.AddComponent<Holder>();
            holder.target = spot;

            GameObject clone = (GameObject)Object.CloneObject(ball);
            t.Text("clone name", clone.name, "Ball(Clone)");
            t.True("the clone is a new object", clone != ball);
            t.Equal("clone children", clone.transform.childCount, 1);
            GameObject spotCopy = clone.transform.GetChild(0).gameObject;
            t.Text("the child keeps its name", spotCopy.name, "Spot");
            t.True("the child is a copy", spotCopy != spot);
            Holder holderCopy = clone.GetComponent<Holder>();
            t.True("the script is copied", holderCopy != null && holderCopy != holder);
            t.True("the reference points to the copied child", holderCopy.target == spotCopy);
            t.True("the original keeps its reference", holder.target == spot);

            Vector3 position = new Vector3(1f, 2f, 3f);
            GameObject placed = (GameObject)Object.CloneObject(ball, position, Quaternion.Identity);
            t.Text("placed clone name", placed.name, "Ball(Clone)");
            t.Near("the placed clone's root is at the position", ObjectProbe.WorldPosition(placed.transform), position, 1e-6f);
            t.Near("its child follows", ObjectProbe.WorldPosition(placed.transform.GetChild(0)), position, 1e-6f);

            Transform copiedTransform = (Transform)Object.CloneObject(ball.transform, position, Quaternion.Identity);
            t.True("cloning a component gives the copied component", copiedTransform != ball.transform);
            t.Text("its game object is the copied one", copiedTransform.gameObject.name, "Ball(Clone)");
            t.Near("placed the same way", ObjectProbe.WorldPosition(copiedTransform), position, 1e-6f);
        }

        // Destroy disables at once and removes at the next delayed-call pass.
        public static void Destruction(CaseTable t)
        {
            GameObject owner = new GameObject("Owner");
            Receiver behaviour = owner.AddComponent<Receiver>();
            Object.Destroy(behaviour);
            t.True("Destroy disables a behaviour at once", !ObjectProbe.IsEnabled(behaviour));
            t.True("the behaviour stays until the pass", behaviour != null);
            ObjectProbe.RunDelayedCalls();
            t.True("the pass removes it", behaviour == null);
            t.True("its game object stays", owner != null);

            GameObject root = new GameObject("Root");
            GameObject child = new GameObject("Child");
            GameObject grandchild = new GameObject("Grandchild");
            child.transform.parent = root.transform;
            grandchild.transform.parent = child.transform;
            Receiver onRoot = root.AddComponent<Receiver>();
            Receiver onChild = child.AddComponent<Receiver>();
            Receiver onGrandchild = grandchild.AddComponent<Receiver>();
            Object.DestroyObject(root, 0.0f);
            t.True("the game object's behaviours are disabled", !ObjectProbe.IsEnabled(onRoot));
            t.True("a direct child's behaviours are disabled", !ObjectProbe.IsEnabled(onChild));
            t.True("deeper behaviours stay enabled", ObjectProbe.IsEnabled(onGrandchild));
            t.True("the game object stays until the pass", root != null);
            ObjectProbe.RunDelayedCalls();
            t.True("the pass removes the game object", root == null);
            t.True("and its whole hierarchy", grandchild == null && onGrandchild == null);

            GameObject later = new GameObject("Later");
            Receiver delayed = later.AddComponent<Receiver>();
            Object.Destroy(later, 1.5f);
            t.True("a delayed Destroy disables nothing", ObjectProbe.IsEnabled(delayed));
            ObjectProbe.RunDelayedCalls();
            t.True("not yet due", later != null);
            ObjectProbe.RunDelayedCalls();
            t.True("due at the second pass", later == null);

            ObjectProbe.ClearLog();
            Object.Destroy(null);
            Object.Destroy(later);
            ObjectProbe.RunDelayedCalls();
            t.Text("Destroy of null or of a destroyed object does nothing", ObjectProbe.LogText(), "");

            GameObject immediate = new GameObject("Immediate");
            GameObject asset = new GameObject("Asset");
            Object.DestroyImmediate(immediate, false);
            Object.DestroyImmediate(asset, true);
            t.True("DestroyImmediate(false) destroys at once", immediate == null);
            t.True("DestroyImmediate(true) destroys the same way", asset == null);

            GameObject keeper = new GameObject("Keeper");
            Object.DestroyImmediate(keeper.transform);
            t.True("a refused destruction keeps the object", keeper.transform != null);
            t.True("and logs why", ObjectProbe.LogText().Contains(
                "Can't destroy Transform component of 'Keeper'. If you want to destroy the game object, please call 'Destroy' "
                + "on the game object instead. Destroying the transform component is not allowed."));
        }

        // Scene searches skip hidden, persistent and inactive objects; the asset search keeps
        // inactive ones.
        public static void Search(CaseTable t)
        {
            GameObject active = new GameObject("Active");
            active.AddComponent<Receiver>();
            GameObject inactive = new GameObject("Inactive");
            inactive.AddComponent<Receiver>();
            inactive.SetActive(false);
            GameObject hidden = new GameObject("Hidden");
            hidden.AddComponent<Receiver>();
            hidden.hideFlags = HideFlags.DontSave;
            GameObject stored = new GameObject("Stored");
            Receiver storedScript = stored.AddComponent<Receiver>();
            ObjectProbe.SetPersistent(storedScript, true);

            t.Equal("hide flags read back", hidden.hideFlags, HideFlags.DontSave);
            Object[] scene = Object.FindObjectsOfType(typeof(Receiver));
            t.Equal("FindObjectsOfType keeps the live scene object only", scene.Length, 1);
            t.True("which is the active one", scene.Length == 1 && ((Receiver)scene[0]).gameObject == active);
            t.Equal("FindSceneObjectsOfType is the same", Object.FindSceneObjectsOfType(typeof(Receiver)).Length, 1);
            t.Equal("FindObjectsOfTypeIncludingAssets keeps inactive and stored ones",
                    Object.FindObjectsOfTypeIncludingAssets(typeof(Receiver)).Length, 3);
            Receiver[] typed = Object.FindObjectsOfType<Receiver>();
            t.Equal("the generic form", typed.Length, 1);
            t.Equal("game objects", Object.FindObjectsOfType(typeof(GameObject)).Length, 2);
            t.True("FindFirstObjectOfType finds the active one", Object.FindFirstObjectOfType<Receiver>().gameObject == active);
            t.True("FindFirstObjectOfType of a type without live objects is null",
                   Object.FindFirstObjectOfType(typeof(Camera)) == null);
            ObjectProbe.SetPersistent(storedScript, false);

            ObjectProbe.ClearLog();
            t.True("a null type gives null", Object.FindObjectsOfType(null) == null);
            t.True("and logs", ObjectProbe.LogText().Contains("FindAllObjectsOfType: Invalid Type"));
            t.True("a type that is no engine object gives null", Object.FindObjectsOfType(typeof(Invoked)) == null);
            t.True("and logs its name", ObjectProbe.LogText().Contains(
                "FindAllObjectsOfType: The type has to be derived from TamsoEngine.Object. Type is Invoked."));
            t.Raises<NullReferenceException>("FindFirstObjectOfType of a bad type", () => Object.FindFirstObjectOfType(typeof(Invoked)));
        }
    }
}
