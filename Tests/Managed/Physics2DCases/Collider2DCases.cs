using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class Collider2DCases
    {
        public static void Shapes(CaseTable t)
        {
            GameObject gameObject = new GameObject("Shapes");
            BoxCollider2D box = gameObject.AddComponent<BoxCollider2D>();
            box.size = new Vector2(-1f, 2f);
            t.Exact("size (-1, 2)", box.size, new Vector2(0.0001f, 2f));
            t.Equal("one shape", box.shapeCount, 1);
            t.True("on the ground body", box.attachedRigidbody == null);
            CircleCollider2D circle = new GameObject("Circle").AddComponent<CircleCollider2D>();
            circle.radius = 0f;
            t.Exact("radius 0", circle.radius, 0.0001f);
            t.True("OverlapPoint", circle.OverlapPoint(new Vector2(0f, 0f)));
            EdgeCollider2D edge = new GameObject("Edge").AddComponent<EdgeCollider2D>();
            edge.points = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(2f, 1f), new Vector2(3f, 1f) };
            t.Equal("edge count", edge.edgeCount, 3);
            Physics2DProbe.ClearLog();
            edge.points = new Vector2[] { new Vector2(5f, 5f) };
            t.True("one point is logged", Physics2DProbe.LogText().Contains("Invalid points assigned to 2D edge collider."));
            t.Equal("and refused", edge.pointCount, 4);
            Physics2DProbe.ClearLog();
            box.isTrigger = true;
            t.True("trigger", box.isTrigger);
        }

        public static void Paths(CaseTable t)
        {
            PolygonCollider2D polygon = new GameObject("Polygon").AddComponent<PolygonCollider2D>();
            polygon.CreatePrimitive(4, new Vector2(1f, 1f), new Vector2(0f, 0f));
            Vector2[] square = polygon.points;
            t.Equal("four points", square.Length, 4);
            t.Near("first", square[0], new Vector3(0f, 1f, 0f), 1e-6f);
            Physics2DProbe.ClearLog();
            polygon.CreatePrimitive(2, new Vector2(1f, 1f), new Vector2(0f, 0f));
            t.True("two sides are logged",
                   Physics2DProbe.LogText().Contains("Cannot create a 2D polygon primitive collider with less than two sides."));
            polygon.CreatePrimitive(4, new Vector2(1f, 0f), new Vector2(0f, 0f));
            t.True("a flat scale is logged",
                   Physics2DProbe.LogText().Contains("Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero."));
            t.Equal("and the polygon is unchanged", polygon.GetTotalPointCount(), 4);
            // Counts far beyond what a collider holds are refused before anything is built.
            polygon.CreatePrimitive(int.MaxValue);
            polygon.CreatePrimitive(int.MaxValue, new Vector2(1f, 1f));
            polygon.CreatePrimitive(int.MaxValue, new Vector2(1f, 1f), new Vector2(0f, 0f));
            t.Equal("a primitive of int.MaxValue sides is refused, each overload",
                    Physics2DProbe.LogText().Split(new[] { "with more than 65536 sides." }, StringSplitOptions.None).Length - 1, 3);
            polygon.CreatePrimitive(4, new Vector2(float.NaN, 1f), new Vector2(0f, 0f));
            polygon.CreatePrimitive(4, new Vector2(1f, 1f), new Vector2(float.PositiveInfinity, 0f));
            t.True("an offset that is not finite is logged",
                   Physics2DProbe.LogText().Contains("around an offset that is not a finite point."));
            polygon.pathCount = int.MaxValue;
            t.True("int.MaxValue paths are refused",
                   Physics2DProbe.LogText().Contains("PolygonCollider2D.pathCount: 2147483647 paths are more than a collider holds"));
            t.Equal("the polygon is still the square", polygon.GetTotalPointCount(), 4);
            Physics2DProbe.ClearLog();
            t.Raises<IndexOutOfRangeException>("GetPath(pathCount)", "Path 1 does not exist.", () => polygon.GetPath(polygon.pathCount));
            t.Raises<IndexOutOfRangeException>("GetPath(-1)", "Path -1 does not exist.", () => polygon.GetPath(-1));
            polygon.pathCount = 3;
            t.Equal("two empty paths added", polygon.pathCount, 3);
            t.Equal("empty", polygon.GetPath(2).Length, 0);
            polygon.pathCount = -2;
            t.Equal("a negative count leaves no path", polygon.pathCount, 0);
            t.Equal("and no point", polygon.GetTotalPointCount(), 0);
            polygon.pathCount = 0;
            polygon.SetPath(0, square);
            t.Equal("SetPath(0) creates path 0", polygon.pathCount, 1);
            PhysicsMaterial2D material = polygon.sharedMaterial;
            t.True("no material", material == null);
        }

        public static void Materials(CaseTable t)
        {
            PhysicsMaterial2D plain = new PhysicsMaterial2D();
            t.True("made by the engine", plain.GetInstanceIdentifier() != 0);
            t.Exact("default friction", plain.friction, 0.4f);
            t.Exact("default bounciness", plain.bounciness, 0f);
            t.Text("no name", plain.name, "");
            PhysicsMaterial2D ice = new PhysicsMaterial2D("Ice");
            t.Text("named", ice.name, "Ice");
            t.True("a material of its own", ice.GetInstanceIdentifier() != plain.GetInstanceIdentifier());
            ice.friction = -3f;
            t.Exact("friction -3", ice.friction, 0f);
            ice.bounciness = 5f;
            t.Exact("bounciness 5", ice.bounciness, 1f);
            BoxCollider2D box = new GameObject("Floor").AddComponent<BoxCollider2D>();
            box.sharedMaterial = ice;
            t.True("a collider takes it", box.sharedMaterial == ice);
            TamsoEngine.Object.DestroyImmediate(plain);
            TamsoEngine.Object.DestroyImmediate(ice);
            t.True("destroyed", plain == null && ice == null);
        }
    }
}
