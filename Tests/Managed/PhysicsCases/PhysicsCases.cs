using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class PhysicsCases
    {
        static BoxCollider NewBox(string name, Vector3 position, int layer)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.layer = layer;
            PhysicsProbe.Place(gameObject.transform, position);
            return gameObject.AddComponent<BoxCollider>();
        }

        // Only the direction's orientation counts; a direction without one finds nothing.
        public static void Directions(CaseTable t)
        {
            BoxCollider box = NewBox("Ahead", new Vector3(0f, 0f, 5f), 0);
            Vector3 origin = new Vector3(0f, 0f, 0f);
            Vector3 zero = new Vector3(0f, 0f, 0f);
            RaycastHit hit;
            t.True("a zero direction misses", !Physics.Raycast(origin, zero));
            t.True("a zero direction misses with a record", !Physics.Raycast(origin, zero, out hit));
            t.Equal("RaycastAll of a zero direction", Physics.RaycastAll(origin, zero).Length, 0);
            t.Equal("CapsuleCastAll of a zero direction", Physics.CapsuleCastAll(origin, origin, 0.1f, zero).Length, 0);
            t.True("a SphereCast of a zero direction misses", !Physics.SphereCast(origin, 0.25f, zero, out hit));
            foreach (float scale in new float[] { 1f, 1e-3f, 250f })
            {
                Vector3 direction = new Vector3(0f, 0f, scale);
                t.True("scaled " + scale + " hits", Physics.Raycast(origin, direction, out hit));
                t.True("scaled " + scale + " names the box", hit.collider == box);
                t.Near("scaled " + scale + " distance", hit.distance, 4.5f, 8);
                t.True("scaled " + scale + " within 5 units", Physics.Raycast(origin, direction, 5f));
                t.True("scaled " + scale + " not within 4", !Physics.Raycast(origin, direction, 4f));
                t.Equal("scaled " + scale + " RaycastAll", Physics.RaycastAll(origin, direction).Length, 1);
            }
            Ray ray = new Ray(origin, new Vector3(0f, 0f, 1f));
            t.True("a Ray hits", Physics.Raycast(ray, out hit));
            t.True("and fills the record", hit.collider == box);
            t.True("a miss clears the record's collider", !Physics.Raycast(new Ray(origin, new Vector3(0f, 1f, 0f)), out hit));
            t.True("so it names none", hit.collider == null);
        }

        // The default masks: every layer but "Ignore Raycast" for queries, every layer for OverlapSphere.
        public static void Layers(CaseTable t)
        {
            BoxCollider hidden = NewBox("Hidden", new Vector3(0f, 0f, 5f), 2);
            Vector3 origin = new Vector3(0f, 0f, 0f);
            Vector3 forward = new Vector3(0f, 0f, 1f);
            RaycastHit hit;
            t.Equal("DefaultRaycastLayers", Physics.DefaultRaycastLayers, -5);
            t.Equal("AllLayers", Physics.AllLayers, -1);
            t.True("Raycast misses layer 2", !Physics.Raycast(origin, forward));
            t.True("Raycast with a record misses layer 2", !Physics.Raycast(origin, forward, out hit));
            t.True("Ray misses layer 2", !Physics.Raycast(new Ray(origin, forward)));
            t.Equal("RaycastAll misses layer 2", Physics.RaycastAll(origin, forward).Length, 0);
            t.True("Linecast misses layer 2", !Physics.Linecast(origin, new Vector3(0f, 0f, 10f)));
            t.True("CapsuleCast misses layer 2", !Physics.CapsuleCast(origin, new Vector3(0f, 0.5f, 0f), 0.25f, forward));
            t.True("SphereCast misses layer 2", !Physics.SphereCast(new Ray(origin, forward), 0.25f));
            t.Equal("SphereCastAll misses layer 2", Physics.SphereCastAll(origin, 0.25f, forward).Length, 0);
            t.True("CheckSphere misses layer 2", !Physics.CheckSphere(new Vector3(0f, 0f, 5f), 0.25f));
            t.True("CheckCapsule misses layer 2", !Physics.CheckCapsule(new Vector3(0f, 0f, 4f), new Vector3(0f, 0f, 6f), 0.25f));

            t.True("bit 2 set, Raycast hits", Physics.Raycast(origin, forward, float.PositiveInfinity, 1 << 2));
            t.True("bit 2 set, with a record", Physics.Raycast(origin, forward, out hit, float.PositiveInfinity, 1 << 2));
            t.True("the hidden box", hit.collider == hidden);
            t.True("bit 2 set, CheckSphere hits", Physics.CheckSphere(new Vector3(0f, 0f, 5f), 0.25f, 1 << 2));
            Collider[] found = Physics.OverlapSphere(new Vector3(0f, 0f, 5f), 1f);
            t.Equal("OverlapSphere sees every layer", found.Length, 1);
            t.True("OverlapSphere gives the collider", found.Length == 1 && found[0] == hidden);
            t.True("an array of Collider", found.GetType().GetElementType() == typeof(Collider));
            t.Equal("OverlapSphere with the default mask", Physics.OverlapSphere(new Vector3(0f, 0f, 5f), 1f, Physics.DefaultRaycastLayers).Length, 0);

            // Scripts may name the length and the mask.
            t.True("Raycast, named", Physics.Raycast(origin, forward, maxDistance: 10f, layerMask: 1 << 2));
            t.True("Raycast of a Ray with a record, named",
                   Physics.Raycast(new Ray(origin, forward), out hit, maxDistance: 10f, layerMask: 1 << 2));
            t.Equal("RaycastAll, named", Physics.RaycastAll(origin, forward, maxDistance: 10f, layerMask: 1 << 2).Length, 1);
            t.Equal("CapsuleCastAll, named",
                    Physics.CapsuleCastAll(origin, origin, 0.25f, forward, maxDistance: 10f, layerMask: 1 << 2).Length, 1);
            t.True("SphereCast, named", Physics.SphereCast(new Ray(origin, forward), 0.25f, maxDistance: 10f, layerMask: 1 << 2));
            t.True("CheckCapsule, named",
                   Physics.CheckCapsule(new Vector3(0f, 0f, 4f), new Vector3(0f, 0f, 6f), 0.25f, layerMask: 1 << 2));
        }

        // Lines run from the start to the end; their hits measure from the start.
        public static void Lines(CaseTable t)
        {
            NewBox("Wall", new Vector3(0f, 0f, 5f), 0);
            Vector3 a = new Vector3(0f, 0f, 1f);
            RaycastHit hit;
            t.True("Linecast(a, a) is false", !Physics.Linecast(a, a));
            t.True("with a record too", !Physics.Linecast(a, a, out hit));
            t.True("a line into the wall", Physics.Linecast(a, new Vector3(0f, 0f, 9f), out hit));
            t.Near("measured from a", hit.distance, 3.5f, 8);
            t.True("a line short of the wall", !Physics.Linecast(a, new Vector3(0f, 0f, 4f), out hit));
            t.True("a line ending on the wall's face", Physics.Linecast(a, new Vector3(0f, 0f, 4.5f + 1e-4f), out hit));
            t.True("never beyond its length", hit.distance <= 3.5f + 1e-4f);
        }

        // Sweeps without a length reach 1,000,000 units; the hit distance is along the sweep.
        public static void Sweeps(CaseTable t)
        {
            BoxCollider far = NewBox("Far", new Vector3(0f, 0f, 900000f), 0);
            RaycastHit hit;
            Vector3 origin = new Vector3(0f, 0f, 0f);
            Vector3 forward = new Vector3(0f, 0f, 1f);
            t.True("SphereCast without a length", Physics.SphereCast(origin, 0.25f, forward, out hit));
            t.True("names the box", hit.collider == far);
            t.True("near 899,999.25", Math.Abs(hit.distance - 899999.25f) < 2f);
            t.Exact("sweeps have no barycentric coordinates", hit.barycentricCoordinate, new Vector3(1f, 0f, 0f));
            t.True("CapsuleCast without a length", Physics.CapsuleCast(origin, new Vector3(0f, 0.5f, 0f), 0.25f, forward));
            t.True("not within 800,000", !Physics.SphereCast(new Ray(origin, forward), 0.25f, 800000f));
            t.Equal("SphereCastAll", Physics.SphereCastAll(new Ray(origin, forward), 0.25f).Length, 1);
        }

        // The layer matrix is symmetric and takes layers 0 to 31 only.
        public static void LayerCollisions(CaseTable t)
        {
            Physics.IgnoreLayerCollision(3, 5);
            t.True("ignored both ways", Physics.GetIgnoreLayerCollision(5, 3));
            Physics.IgnoreLayerCollision(3, 5, false);
            t.True("and back", !Physics.GetIgnoreLayerCollision(5, 3));
            PhysicsProbe.ClearLog();
            Physics.IgnoreLayerCollision(32, 0);
            t.True("32 is logged", PhysicsProbe.LogText().Contains("layer numbers must be between 0 and 32"));
            PhysicsProbe.ClearLog();
            Physics.IgnoreLayerCollision(-1, 0);
            t.True("-1 is logged", PhysicsProbe.LogText().Contains("layer numbers must be between 0 and 32"));
            PhysicsProbe.ClearLog();
            t.True("reading 32 is false", !Physics.GetIgnoreLayerCollision(0, 32));
            t.True("and logged", PhysicsProbe.LogText().Contains("layer numbers must be between 0 and 32"));
            PhysicsProbe.ClearLog();

            BoxCollider one = NewBox("One", new Vector3(0f, 0f, 0f), 0);
            BoxCollider two = NewBox("Two", new Vector3(0f, 0f, 3f), 0);
            Physics.IgnoreCollision(one, two);
            t.Text("two shapes take the pair", PhysicsProbe.LogText(), "");
            two.enabled = false;
            Physics.IgnoreCollision(one, two, false);
            t.True("a collider without a shape is logged",
                   PhysicsProbe.LogText().Contains("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision"));
            t.Raises<NullReferenceException>("a null collider raises", "", () => Physics.IgnoreCollision(one, null));
        }

        public static void Settings(CaseTable t)
        {
            Vector3 gravity = Physics.gravity;
            Physics.gravity = new Vector3(0f, -3f, 1f);
            t.Exact("gravity as written", Physics.gravity, new Vector3(0f, -3f, 1f));
            Physics.gravity = gravity;
            Physics.penetrationPenaltyForce = 7f;
            t.Exact("penetrationPenaltyForce reads 0", Physics.penetrationPenaltyForce, 0f);
            float bounce = Physics.bounceThreshold;
            Physics.legacyBounceThreshold = 2f;
            t.Exact("legacyBounceThreshold is bounceThreshold", Physics.bounceThreshold, 2f);
            t.Exact("and reads it", Physics.legacyBounceThreshold, 2f);
            Physics.bounceThreshold = bounce;
            int iterations = Physics.solverIterationCount;
            Physics.solverIterationCount = 0;
            t.Equal("0 iterations read 1", Physics.solverIterationCount, 1);
            Physics.solverIterationCount = 500;
            t.Equal("500 iterations read 100", Physics.solverIterationCount, 100);
            Physics.solverIterationCount = iterations;
            float sleep = Physics.sleepVelocity;
            Physics.sleepVelocity = 0.5f;
            t.Near("sleepVelocity", Physics.sleepVelocity, 0.5f, 4);
            Physics.sleepVelocity = sleep;
        }

        // A quad facing the ray at z 5 from (-1, -1) to (1, 1), its second UV set (x + 1) / 2, (y + 1) / 2.
        static MeshCollider NewQuadCollider(string name)
        {
            Mesh quad = new Mesh();
            quad.vertices = new Vector3[] { new Vector3(-1f, -1f, 5f), new Vector3(1f, -1f, 5f), new Vector3(1f, 1f, 5f), new Vector3(-1f, 1f, 5f) };
            quad.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            quad.uv2 = quad.uv;
            quad.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
            MeshCollider collider = new GameObject(name).AddComponent<MeshCollider>();
            collider.sharedMesh = quad;
            return collider;
        }

        static bool Near(Vector2 actual, Vector2 expected)
        {
            return Math.Abs(actual.x - expected.x) < 1e-4f && Math.Abs(actual.y - expected.y) < 1e-4f;
        }

        // The second UV set goes through the hit renderer's lightmap scale and offset.
        public static void LightmapCoord(CaseTable t)
        {
            MeshCollider bare = NewQuadCollider("Bare");
            Ray ray = new Ray(new Vector3(0.5f, 0.5f, 0f), new Vector3(0f, 0f, 1f));
            RaycastHit hit;
            t.True("the quad is hit", Physics.Raycast(ray, out hit));
            t.True("the second UV set at the hit", Near(hit.textureCoord2, new Vector2(0.75f, 0.75f)));
            t.True("without a renderer it is the lightmap coordinate", Near(hit.lightmapCoord, hit.textureCoord2));
            MeshRenderer placed = bare.gameObject.AddComponent<MeshRenderer>();
            placed.lightmapTilingOffset = new Vector4(0.5f, 0.25f, 0.1f, 0.2f);
            t.True("a renderer's tiling and offset place it", Near(hit.lightmapCoord, new Vector2(0.475f, 0.3875f)));
            t.Raises<NullReferenceException>("a record without a collider", () => { Vector2 c = new RaycastHit().lightmapCoord; });
        }

        // The bool and single-hit queries allocate nothing on the managed heap.
        public static void NoAllocation(CaseTable t)
        {
            NewBox("Target", new Vector3(0f, 0f, 5f), 0);
            Vector3 origin = new Vector3(0f, 0f, 0f);
            Vector3 forward = new Vector3(0f, 0f, 1f);
            RaycastHit hit;
            int hits = 0;
            Physics.Raycast(origin, forward, out hit);
            long before = GC.GetTotalMemory(false);
            for (int i = 0; i < 10000; ++i)
            {
                if (Physics.Raycast(origin, forward, out hit))
                    ++hits;
                if (Physics.Raycast(origin, forward))
                    ++hits;
                if (Physics.SphereCast(origin, 0.25f, forward, out hit))
                    ++hits;
            }
            t.Equal("managed heap bytes after 10,000 rounds", GC.GetTotalMemory(false) - before, 0L);
            t.Equal("every query hit", hits, 30000);
        }
    }
}
