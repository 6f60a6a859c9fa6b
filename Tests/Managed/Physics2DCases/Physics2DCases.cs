using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class Physics2DCases
    {
        internal static BoxCollider2D NewBox(string name, Vector3 position)
        {
            GameObject gameObject = new GameObject(name);
            Physics2DProbe.Place(gameObject.transform, position);
            return gameObject.AddComponent<BoxCollider2D>();
        }

        static readonly Vector2 Origin = new Vector2(0f, 0f);
        static readonly Vector2 Right = new Vector2(1f, 0f);

        // A segment starting inside a collider reports it first, at its start, facing back.
        public static void Lines(CaseTable t)
        {
            BoxCollider2D inside = NewBox("Inside", new Vector3(0f, 0f, 0f));
            inside.size = new Vector2(2f, 2f);
            BoxCollider2D ahead = NewBox("Ahead", new Vector3(5f, 0f, 0f));
            RaycastHit2D hit = Physics2D.Linecast(Origin, new Vector2(10f, 0f));
            t.True("the first hit is the collider holding the start", hit.collider == inside);
            t.Exact("at fraction 0", hit.fraction, 0f);
            t.Exact("at the start", hit.point, Origin);
            t.Exact("facing back", hit.normal, new Vector2(-1f, 0f));
            RaycastHit2D[] all = Physics2D.LinecastAll(Origin, new Vector2(10f, 0f));
            t.Equal("LinecastAll finds both", all.Length, 2);
            t.True("the second is ahead", all[1].collider == ahead);
            t.Near("at its near face", all[1].fraction, 0.45f, 8);
            RaycastHit2D[] still = Physics2D.LinecastAll(new Vector2(0.2f, 0f), new Vector2(0.2f, 0f));
            t.Equal("a zero-length segment finds its holder only", still.Length, 1);
            t.Exact("with a zero normal", still[0].normal, Origin);
        }

        // Without a distance the fraction is the distance along the ray; with one, a fraction of it.
        public static void Rays(CaseTable t)
        {
            NewBox("Target", new Vector3(3.5f, 0f, 0f));
            t.Near("unbounded: the distance", Physics2D.Raycast(Origin, Right).fraction, 3f, 64);
            t.Near("a distance of 10: a fraction", Physics2D.Raycast(Origin, Right, 10f).fraction, 0.3f, 8);
            RaycastHit2D none = Physics2D.Raycast(Origin, new Vector2(0f, 1f), 10f);
            t.True("a miss is the empty record", !none);
            t.True("without a collider", none.collider == null);
            t.Equal("RaycastAll", Physics2D.RaycastAll(Origin, Right).Length, 1);
            t.Equal("a zero direction finds what holds the origin", Physics2D.RaycastAll(Origin, Origin).Length, 0);
        }

        // The default mask skips "Ignore Raycast"; depth bounds are inclusive, in either order;
        // triggers count only while raycasts hit triggers.
        public static void Filters(CaseTable t)
        {
            BoxCollider2D hidden = NewBox("Hidden", new Vector3(2f, 0f, 0f));
            hidden.gameObject.layer = 2;
            t.True("the default mask misses layer 2", !Physics2D.Linecast(Origin, new Vector2(4f, 0f)));
            t.True("a mask with bit 2 finds it", Physics2D.Linecast(Origin, new Vector2(4f, 0f), 1 << 2).collider == hidden);
            NewBox("Deep", new Vector3(0f, 5f, 5f));
            t.True("maximum below minimum is the range in order",
                   Physics2D.Linecast(new Vector2(0f, 3f), new Vector2(0f, 8f), -1, 5f, -5f));
            t.True("outside the range", !Physics2D.Linecast(new Vector2(0f, 3f), new Vector2(0f, 8f), -1, -5f, 4.9f));
            BoxCollider2D sensor = NewBox("Sensor", new Vector3(0f, -3f, 0f));
            sensor.isTrigger = true;
            t.True("a trigger is found", Physics2D.OverlapPoint(new Vector2(0f, -3f)) == sensor);
            Physics2D.raycastsHitTriggers = false;
            t.True("not while raycasts miss triggers", Physics2D.OverlapPoint(new Vector2(0f, -3f)) == null);
            Physics2D.raycastsHitTriggers = true;
        }

        // Overlaps come by depth; a non-finite area finds nothing; a circle of radius 0 is a point.
        public static void Overlaps(CaseTable t)
        {
            NewBox("Three", new Vector3(0f, 0f, 3f));
            NewBox("MinusOne", new Vector3(0f, 0f, -1f));
            NewBox("Zero", new Vector3(0f, 0f, 0f));
            Collider2D[] found = Physics2D.OverlapPointAll(new Vector2(0.1f, 0.1f));
            t.Equal("three", found.Length, 3);
            t.Text("first", found[0].name, "MinusOne");
            t.Text("second", found[1].name, "Zero");
            t.Text("third", found[2].name, "Three");
            t.Equal("a non-finite corner", Physics2D.OverlapAreaAll(new Vector2(-1f, -1f), new Vector2(float.NaN, 1f)).Length, 0);
            t.Equal("any two opposite corners", Physics2D.OverlapAreaAll(new Vector2(1f, -1f), new Vector2(-1f, 1f)).Length, 3);
            t.Equal("radius 0 inside", Physics2D.OverlapCircleAll(new Vector2(0.4f, 0.4f), 0f).Length, 3);
            t.Equal("radius 0 outside", Physics2D.OverlapCircleAll(new Vector2(0.6f, 0f), 0f).Length, 0);
            t.Equal("a circle reaching in", Physics2D.OverlapCircleAll(new Vector2(1f, 0f), 0.6f).Length, 3);
            t.True("the single form takes the first", Physics2D.OverlapCircle(new Vector2(1f, 0f), 0.6f).name == "MinusOne");
            t.True("nothing there", Physics2D.OverlapArea(new Vector2(5f, 5f), new Vector2(6f, 6f)) == null);
        }

        // A point, direction, distance or radius that is not a finite number finds nothing, each
        // cast and overlap form alike, and the world goes on.
        public static void NonFiniteValues(CaseTable t)
        {
            NewBox("Around", new Vector3(0f, 0f, 0f)).size = new Vector2(4f, 4f);
            Vector2 nan = new Vector2(float.NaN, 0f);
            Vector2 far = new Vector2(float.PositiveInfinity, 1f);
            RaycastHit2D[] buffer = new RaycastHit2D[4];
            t.True("Linecast from a NaN point", !Physics2D.Linecast(nan, Right));
            t.True("Linecast to an infinite point", !Physics2D.Linecast(Origin, far, -1, -1f, 1f));
            t.Equal("LinecastAll", Physics2D.LinecastAll(Origin, nan, -1).Length, 0);
            t.Equal("LinecastNonAlloc", Physics2D.LinecastNonAlloc(nan, nan, buffer), 0);
            t.True("Raycast from a NaN origin", !Physics2D.Raycast(nan, Right));
            t.True("Raycast along a NaN direction", !Physics2D.Raycast(Origin, nan, 10f));
            t.True("Raycast a NaN distance", !Physics2D.Raycast(Right, Right, float.NaN, -1, -1f, 1f));
            t.Equal("RaycastAll from an infinite origin", Physics2D.RaycastAll(far, Right).Length, 0);
            t.Equal("RaycastNonAlloc", Physics2D.RaycastNonAlloc(Origin, nan, buffer, 1f), 0);
            t.Equal("GetRayIntersectionAll", Physics2D.GetRayIntersectionAll(new Ray(new Vector3(float.NaN, 0f, -5f), new Vector3(0f, 0f, 1f))).Length, 0);
            t.True("OverlapPoint at NaN", Physics2D.OverlapPoint(nan) == null);
            t.Equal("OverlapCircleAll of an infinite radius", Physics2D.OverlapCircleAll(Origin, float.PositiveInfinity).Length, 0);
            t.Equal("OverlapCircleAll around NaN", Physics2D.OverlapCircleAll(nan, 1f).Length, 0);
            t.Equal("a finite line still finds the box", Physics2D.LinecastAll(Origin, Right).Length, 1);
        }

        // A 3D ray meets the colliders' planes in the order it reaches them; one parallel to them none.
        public static void RayIntersections(CaseTable t)
        {
            BoxCollider2D back = NewBox("Back", new Vector3(0f, 0f, 10f));
            BoxCollider2D front = NewBox("Front", new Vector3(0f, 0f, 2f));
            Ray ray = new Ray(new Vector3(0f, 0f, -5f), new Vector3(0f, 0f, 1f));
            RaycastHit2D[] hits = Physics2D.GetRayIntersectionAll(ray);
            t.Equal("both planes", hits.Length, 2);
            t.True("the front first", hits[0].collider == front);
            t.True("the back second", hits[1].collider == back);
            t.Near("the distance to the front", hits[0].fraction, 7f, 16);
            t.True("the single form takes the front", Physics2D.GetRayIntersection(ray, 20f).collider == front);
            t.True("a ray along the plane finds nothing",
                   !Physics2D.GetRayIntersection(new Ray(new Vector3(-5f, 0f, 2f), new Vector3(1f, 0f, 0f))));
            RaycastHit2D[] one = new RaycastHit2D[1];
            t.Equal("NonAlloc of the mouse", Physics2D.GetRayIntersectionNonAlloc(ray, one, 100f, -5), 1);
            t.True("holds the front", one[0].collider == front);
        }

        // NonAlloc forms fill the caller's array up to its length and leave the rest.
        public static void NoAllocation(CaseTable t)
        {
            for (int i = 0; i < 5; ++i)
                NewBox("Box" + i, new Vector3(2f + 2f * i, 0f, 0f));
            RaycastHit2D[] hits = new RaycastHit2D[3];
            hits[2].fraction = 42f;
            t.Equal("two of five", Physics2D.LinecastNonAlloc(Origin, new Vector2(20f, 0f), new RaycastHit2D[2]), 2);
            RaycastHit2D[] two = new RaycastHit2D[2];
            Physics2D.LinecastNonAlloc(Origin, new Vector2(20f, 0f), two);
            t.Text("the nearest", two[0].collider.name, "Box0");
            t.Text("the next", two[1].collider.name, "Box1");
            t.Equal("as many as the array holds", Physics2D.RaycastNonAlloc(Origin, Right, hits), 3);
            t.Equal("a null array", Physics2D.RaycastNonAlloc(Origin, Right, null), 0);
            Collider2D[] colliders = new Collider2D[2];
            t.Equal("overlaps into the array", Physics2D.OverlapAreaNonAlloc(Origin, new Vector2(20f, 1f), colliders), 2);
            t.True("filled", colliders[0] != null && colliders[1] != null);
            t.Equal("a null collider array", Physics2D.OverlapPointNonAlloc(new Vector2(2f, 0f), null), 0);
            t.Equal("All forms are exact", Physics2D.OverlapAreaAll(Origin, new Vector2(20f, 1f)).Length, 5);
        }

        public static void Settings(CaseTable t)
        {
            Physics2D.velocityIterations = 0;
            t.Equal("velocity iterations 0 read 1", Physics2D.velocityIterations, 1);
            Physics2D.positionIterations = -3;
            t.Equal("position iterations -3 read 1", Physics2D.positionIterations, 1);
            Physics2D.velocityIterations = 8;
            Physics2D.positionIterations = 3;
            Physics2D.gravity = new Vector2(0f, -4f);
            t.Exact("gravity", Physics2D.gravity, new Vector2(0f, -4f));
            Physics2D.gravity = new Vector2(0f, -9.81f);
            Physics2D.IgnoreLayerCollision(4, 9);
            t.True("the matrix stays symmetric", Physics2D.GetIgnoreLayerCollision(9, 4));
            Physics2D.IgnoreLayerCollision(4, 9, false);
            Physics2DProbe.ClearLog();
            Physics2D.IgnoreLayerCollision(3, 40, true);
            t.True("layer 40 is logged", Physics2DProbe.LogText().Contains("layer numbers must be between 0 and 32"));
            t.True("and changes nothing", !Physics2D.GetIgnoreLayerCollision(3, 4));
            t.True("layer -1 reads false", !Physics2D.GetIgnoreLayerCollision(-1, 0));
            Physics2DProbe.ClearLog();
            t.Equal("DefaultRaycastLayers", Physics2D.DefaultRaycastLayers, -5);
        }

        // Hits without a collider sort last; the record converts to whether it hit.
        public static void HitRecords(CaseTable t)
        {
            BoxCollider2D box = NewBox("Box", new Vector3(2f, 0f, 0f));
            RaycastHit2D hit = Physics2D.Raycast(Origin, Right);
            RaycastHit2D empty = new RaycastHit2D();
            t.Equal("empty after a hit", empty.CompareTo(hit), 1);
            t.Equal("a hit before empty", hit.CompareTo(empty), -1);
            t.True("a hit is true", hit);
            t.True("its transform is the collider's", hit.transform == box.transform);
            t.True("no rigid body", hit.rigidbody == null);
            RaycastHit2D nearer = hit;
            nearer.fraction = 0.5f;
            t.Equal("by fraction", nearer.CompareTo(hit), -1);
            RaycastHit2D[] hits = { hit, empty };
            Array.Sort(hits, (a, b) => a.CompareTo(b));
            t.True("sorted", hits[0].collider == box);
        }

        // A member called on the wrapper of a destroyed component or material raises at once.
        public static void DestroyedReceivers(CaseTable t)
        {
            GameObject gameObject = new GameObject("Gone");
            Rigidbody2D body = gameObject.AddComponent<Rigidbody2D>();
            BoxCollider2D box = gameObject.AddComponent<BoxCollider2D>();
            PolygonCollider2D polygon = gameObject.AddComponent<PolygonCollider2D>();
            HingeJoint2D hinge = gameObject.AddComponent<HingeJoint2D>();
            SliderJoint2D slider = gameObject.AddComponent<SliderJoint2D>();
            PhysicsMaterial2D material = new PhysicsMaterial2D();
            TamsoEngine.Object.DestroyImmediate(gameObject);
            TamsoEngine.Object.DestroyImmediate(material);
            Action<string, Action> raises = (name, call) => t.Raises<NullReferenceException>(name, "", call);
            raises("mass", () => { float read = body.mass; });
            raises("velocity", () => body.velocity = Right);
            raises("AddForce", () => body.AddForce(Right));
            raises("isTrigger", () => { bool read = box.isTrigger; });
            raises("size", () => { Vector2 read = box.size; });
            raises("OverlapPoint", () => box.OverlapPoint(Origin));
            raises("GetPath", () => polygon.GetPath(0));
            raises("CreatePrimitive", () => polygon.CreatePrimitive(4));
            raises("connectedBody", () => { Rigidbody2D read = hinge.connectedBody; });
            raises("hinge motor", () => { JointMotor2D read = hinge.motor; });
            raises("setting the motor", () => hinge.motor = new JointMotor2D());
            raises("slider limits", () => slider.limits = new JointTranslationLimits2D());
            raises("friction", () => { float read = material.friction; });
        }
    }
}
