using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Once armed, re-parents its transform under the target when it is disabled.
    public class Reparenter : MonoBehaviour
    {
        public static Transform target;
        public static bool armed;

        void OnDisable()
        {
            if (!armed)
                return;
            armed = false;
            transform.parent = target;
        }
    }

    // Detaches the children of its transform when it is disabled.
    public class Detacher : MonoBehaviour
    {
        void OnDisable()
        {
            transform.DetachChildren();
        }
    }

    public static class TransformCases
    {
        const string OutOfBounds = "Transform child out of bounds";
        const float Tolerance = 1e-5f;

        static Transform Make(string name, Transform parent)
        {
            Transform made = new GameObject(name).transform;
            made.parent = parent;
            return made;
        }

        public static void Children(CaseTable t)
        {
            Transform root = Make("Root", null);
            Transform first = Make("First", root);
            Transform last = Make("Last", root);
            t.Equal("two children", root.childCount, 2);
            t.True("the child attached last is the last index", root.GetChild(root.childCount - 1) == last);
            t.True("the first index", root.GetChild(0) == first);
            t.Raises<TamsoException>("index -1", OutOfBounds, () => root.GetChild(-1));
            t.Raises<TamsoException>("index childCount", OutOfBounds, () => root.GetChild(root.childCount));
            t.True("root of a child", last.root == root);
            t.True("a transform is a child of itself and its parent", last.IsChildOf(last) && last.IsChildOf(root));
            t.True("not of a sibling", !last.IsChildOf(first));
            t.Raises<NullReferenceException>("IsChildOf null", () => last.IsChildOf(null));
        }

        public static void Parenting(CaseTable t)
        {
            Transform root = Make("Root", null);
            root.position = new Vector3(1f, 2f, 3f);
            root.rotation = Quaternion.Euler(0f, 90f, 0f);
            Transform child = Make("Child", root);
            child.localPosition = new Vector3(0f, 0f, 2f);
            Vector3 worldPosition = child.position;
            Quaternion worldRotation = child.rotation;

            root.parent = child;
            t.True("parenting under its own child changes nothing", root.parent == null && child.parent == root);

            child.parent = null;
            t.True("null parent makes a root", child.parent == null && root.childCount == 0);
            t.Near("with the same world position", child.position, worldPosition, Tolerance);
            t.Near("and rotation", child.rotation, worldRotation, Tolerance);

            GameObject parent = new GameObject("Parent");
            Transform moved = Make("Moved", parent.transform);
            moved.gameObject.AddComponent(typeof(Reparenter));
            Reparenter.target = Make("Target", null);
            Reparenter.armed = true;
            ObjectProbe.ClearLog();
            parent.SetActive(false);
            t.True("re-parenting while the parent deactivates is refused", moved.parent == parent.transform);
            t.True("and logged", ObjectProbe.LogText().Contains(
                "Cannot change GameObject hierarchy while activating or deactivating the parent."));
            Reparenter.target = null;
        }

        public static void Rotation(CaseTable t)
        {
            Transform root = Make("Root", null);
            root.rotation = new Quaternion(0f, 0f, 0f, 0f);
            t.Exact("a zero rotation is the identity", root.localRotation, new Quaternion(0f, 0f, 0f, 1f));
            root.rotation = new Quaternion(0f, 0f, 0f, 2f);
            t.Near("a long rotation is normalized", root.rotation, new Quaternion(0f, 0f, 0f, 1f), Tolerance);

            root.position = new Vector3(1f, 1f, 1f);
            root.rotation = Quaternion.Euler(10f, 20f, 30f);
            Quaternion before = root.rotation;
            root.LookAt(root.position);
            t.Exact("looking at its own position changes nothing", root.rotation, before);
            root.LookAt(new Vector3(1f, 5f, 1f));
            t.Near("looking straight up turns the forward axis up", root.TransformDirection(0f, 0f, 1f), new Vector3(0f, 1f, 0f),
                   Tolerance);
        }

        public static void Turning(CaseTable t)
        {
            Vector3 axis = new Vector3(0.3f, 1f, -0.2f);
            Transform turned = Make("Turned", null);
            turned.Turn(axis, 90f);
            Transform rotated = Make("Rotated", null);
            rotated.RotateAroundLocal(axis, (float)(Math.PI / 2));
            t.Near("Turn by degrees is RotateAroundLocal by radians", turned.localRotation, rotated.localRotation, Tolerance);

            Transform radians = Make("Radians", null);
            radians.RotateAround(new Vector3(0f, 1f, 0f), 90f);
            t.Near("RotateAround with an axis turns by radians", radians.rotation, Quaternion.AxisAngle(new Vector3(0f, 1f, 0f), 90f),
                   Tolerance);

            Transform swung = Make("Swung", null);
            swung.position = new Vector3(2f, 0f, 0f);
            swung.RotateAround(new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f), 90f);
            t.Near("RotateAround a point swings the position", swung.position, new Vector3(1f, 0f, -1f), Tolerance);

            Transform world = Make("World", null);
            world.Turn(new Vector3(0f, 90f, 0f), TransformSpace.World);
            t.Near("a world turn of a root", world.rotation, Quaternion.Euler(0f, 90f, 0f), Tolerance);
        }

        public static void Moving(CaseTable t)
        {
            Transform moved = Make("Moved", null);
            moved.rotation = Quaternion.Euler(0f, 0f, 90f);
            Vector3 xAxis = moved.xAxis;
            moved.Move(1f, 0f, 0f);
            t.Near("a local move follows xAxis", moved.position, xAxis, Tolerance);
            moved.Move(1f, 0f, 0f, TransformSpace.World);
            t.Near("a world move follows world X", moved.position, xAxis + new Vector3(1f, 0f, 0f), Tolerance);

            Transform reference = Make("Reference", null);
            reference.rotation = Quaternion.Euler(0f, 90f, 0f);
            Transform relative = Make("Relative", null);
            relative.Move(new Vector3(0f, 0f, 1f), reference);
            t.Near("a move along another transform's axes", relative.position, new Vector3(1f, 0f, 0f), Tolerance);
            Object.DestroyImmediate(reference.gameObject);
            relative.Move(new Vector3(0f, 0f, 1f), reference);
            t.Near("a destroyed reference moves along the world's", relative.position, new Vector3(1f, 0f, 1f), Tolerance);
            relative.LookAt(reference);
            t.Exact("looking at a destroyed target changes nothing", relative.rotation, new Quaternion(0f, 0f, 0f, 1f));

            Transform scaled = Make("Scaled", null);
            scaled.localScale = new Vector3(2f, 0f, 1f);
            t.Near("a point into a scaled space", scaled.InverseTransformPoint(4f, 3f, 1f), new Vector3(2f, 0f, 1f), Tolerance);
            t.Near("and out of it", scaled.TransformPoint(1f, 1f, 1f), new Vector3(2f, 0f, 1f), Tolerance);

            Transform placed = Make("Placed", null);
            placed.position = new Vector3(1f, 2f, 3f);
            placed.rotation = Quaternion.Euler(0f, 90f, 0f);
            placed.localScale = new Vector3(2f, 2f, 2f);
            Vector3 local = new Vector3(0.5f, -1f, 2f);
            t.Near("the local-to-world matrix places points as TransformPoint", placed.localToWorldMatrix.TransformPoint(local),
                   placed.TransformPoint(local), Tolerance);
            t.Near("the world-to-local matrix takes them back", placed.worldToLocalMatrix.TransformPoint(placed.TransformPoint(local)),
                   local, Tolerance);
        }

        public static void Search(CaseTable t)
        {
            Transform root = Make("Root", null);
            Transform emptyA = Make("A", root);
            Transform fullA = Make("A", root);
            Transform b = Make("B", fullA);
            t.True("the empty path is the transform", root.Find("") == root);
            t.True("a null path too", root.Find(null) == root);
            t.True("the parent", b.Find("..") == fullA);
            t.True("no parent at a root", root.Find("..") == null);
            t.True("a later child of the same name is tried", root.Find("A/B") == b);
            t.True("the first of the name", root.Find("A") == emptyA);
            t.True("no match", root.Find("A/C") == null && root.FindChildByPath("B") == null);
        }

        public static void Enumeration(CaseTable t)
        {
            Transform root = Make("Root", null);
            for (int i = 0; i < 4; i++)
                Make("Child" + i, root);
            string visited = "";
            foreach (Transform child in root)
            {
                visited += child.name + " ";
                child.parent = null;
            }
            t.Text("detaching while enumerating skips the next child", visited, "Child0 Child2 ");

            System.Collections.IEnumerator children = root.GetEnumerator();
            t.True("two left", children.MoveNext());
            root.DetachChildren();
            t.Equal("all detached", root.childCount, 0);
            t.Raises<TamsoException>("the current child after the children went", OutOfBounds, () =>
            {
                object current = children.Current;
            });

            GameObject deactivated = new GameObject("Deactivated");
            Make("Kept0", deactivated.transform);
            Make("Kept1", deactivated.transform);
            deactivated.AddComponent(typeof(Detacher));
            ObjectProbe.ClearLog();
            deactivated.SetActive(false);
            t.Equal("detaching stops at the first child the engine refuses", deactivated.transform.childCount, 2);
            t.True("which is logged once", ObjectProbe.LogText().Split(new[] { "Cannot change GameObject hierarchy" },
                                                                           StringSplitOptions.None).Length == 2);
        }

        public static void Changes(CaseTable t)
        {
            Transform root = Make("Root", null);
            Transform child = Make("Child", root);
            child.hasChanged = false;
            root.hasChanged = false;
            t.True("cleared", !child.hasChanged && !root.hasChanged);
            root.localScale = new Vector3(2f, 2f, 2f);
            t.True("an ancestor's change marks the child", child.hasChanged && root.hasChanged);
            child.hasChanged = false;
            t.True("until a script clears it", !child.hasChanged);
            child.localPosition = new Vector3(0f, 1f, 0f);
            t.True("an own change", child.hasChanged);
        }
    }
}
