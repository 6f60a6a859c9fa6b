using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class ColliderCases
    {
        // The collider's own material is made once, from its shared one or the default.
        public static void Materials(CaseTable t)
        {
            GameObject plain = new GameObject("Plain");
            BoxCollider box = plain.AddComponent<BoxCollider>();
            PhysicMaterial own = box.material;
            t.Text("without a material", own.name, "Default (Instance)");
            t.True("read twice, one object", box.material == own);
            t.True("sharedMaterial returns it", box.sharedMaterial == own);

            GameObject icy = new GameObject("Icy");
            SphereCollider sphere = icy.AddComponent<SphereCollider>();
            PhysicMaterial ice = new PhysicMaterial("Ice");
            ice.dynamicFriction = 0.05f;
            sphere.sharedMaterial = ice;
            t.True("sharedMaterial as set", sphere.sharedMaterial == ice);
            PhysicMaterial copy = sphere.material;
            t.Text("the instance's name", copy.name, "Ice (Instance)");
            t.True("a new object", copy != ice);
            t.Exact("with the shared one's values", copy.dynamicFriction, 0.05f);
            t.True("then shared", sphere.sharedMaterial == copy);
            t.True("and kept", sphere.material == copy);
        }

        public static void Shapes(CaseTable t)
        {
            GameObject crate = new GameObject("Crate");
            BoxCollider box = crate.AddComponent<BoxCollider>();
            box.size = new Vector3(2f, 4f, 6f);
            t.Exact("extents are half the size", box.extents, new Vector3(1f, 2f, 3f));
            box.extents = new Vector3(1f, 1f, 1f);
            t.Exact("extents set the size", box.size, new Vector3(2f, 2f, 2f));
            box.center = new Vector3(0f, 1f, 0f);
            t.Exact("box center", box.center, new Vector3(0f, 1f, 0f));

            SphereCollider sphere = new GameObject("Sphere").AddComponent<SphereCollider>();
            sphere.radius = 2f;
            t.Exact("radius", sphere.radius, 2f);

            CapsuleCollider capsule = new GameObject("Capsule").AddComponent<CapsuleCollider>();
            capsule.height = 3f;
            capsule.radius = 0.25f;
            capsule.direction = 2;
            t.Exact("capsule height", capsule.height, 3f);
            t.Exact("capsule radius", capsule.radius, 0.25f);
            t.Equal("capsule direction", capsule.direction, 2);
        }

        // A disabled collider has no shape: no body, bounds shrink onto its transform.
        public static void Disabled(CaseTable t)
        {
            GameObject ball = new GameObject("Rolling");
            PhysicsProbe.Place(ball.transform, new Vector3(1f, 2f, 3f));
            SphereCollider sphere = ball.AddComponent<SphereCollider>();
            Rigidbody body = ball.AddComponent<Rigidbody>();
            t.True("an enabled collider is attached", sphere.attachedRigidbody == body);
            t.Exact("outside, the nearest point of the bounds", sphere.ClosestPointOnBounds(new Vector3(1f, 10f, 3f)),
                    new Vector3(1f, 2.5f, 3f));
            sphere.enabled = false;
            t.True("enabled reads false", !sphere.enabled);
            t.True("no attached body", sphere.attachedRigidbody == null);
            t.Exact("ClosestPointOnBounds is the transform position", sphere.ClosestPointOnBounds(new Vector3(9f, 9f, 9f)),
                    new Vector3(1f, 2f, 3f));
            sphere.enabled = true;
            t.True("enabled again, attached again", sphere.attachedRigidbody == body);
            t.True("isTrigger starts off", !sphere.isTrigger);
            sphere.isTrigger = true;
            t.True("isTrigger", sphere.isTrigger);
        }
    

        // A collider's own ray test and world box, with and without a shape.
        public static void RaysAndBounds(CaseTable t)
        {
            GameObject crate = new GameObject("Target");
            PhysicsProbe.Place(crate.transform, new Vector3(0f, 0f, 5f));
            BoxCollider box = crate.AddComponent<BoxCollider>();
            t.Exact("bounds centre", box.bounds.center, new Vector3(0f, 0f, 5f));
            t.Exact("bounds extents", box.bounds.extents, new Vector3(0.5f, 0.5f, 0.5f));
            RaycastHit hit;
            Ray ray = new Ray(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 1f));
            t.True("an infinite ray hits", box.Raycast(ray, out hit, float.PositiveInfinity));
            t.True("the hit names the collider asked", hit.collider == box);
            t.True("at its distance", Math.Abs(hit.distance - 4.5f) < 1e-3f);
            t.True("a short ray misses", !box.Raycast(ray, out hit, 4f));
            t.True("and names no collider", hit.collider == null);
            box.enabled = false;
            t.True("a disabled collider is missed", !box.Raycast(ray, out hit, float.PositiveInfinity));
            t.Exact("its bounds sit on the transform", box.bounds.center, new Vector3(0f, 0f, 5f));
            t.Exact("with no extent", box.bounds.extents, new Vector3(0f, 0f, 0f));
        }

        // A mesh collider without a mesh has no shape; a raycast collider is a segment below its centre.
        public static void MeshAndRaycast(CaseTable t)
        {
            MeshCollider mesh = new GameObject("Mesh").AddComponent<MeshCollider>();
            t.True("no mesh at first", mesh.sharedMesh == null);
            t.True("and so no body or shape", mesh.attachedRigidbody == null && !mesh.Raycast(new Ray(new Vector3(0f, 1f, 0f), new Vector3(0f, -1f, 0f)), out RaycastHit none, 10f));
            mesh.convex = true;
            mesh.smoothSphereCollisions = true;
            t.True("convex as set", mesh.convex);
            t.True("smoothSphereCollisions as set", mesh.smoothSphereCollisions);
            mesh.sharedMesh = null;
            t.True("mesh reads sharedMesh", mesh.mesh == null);

            GameObject wheel = new GameObject("Wheel");
            PhysicsProbe.Place(wheel.transform, new Vector3(0f, 2f, 0f));
            RaycastCollider ray = wheel.AddComponent<RaycastCollider>();
            t.Exact("length 1 after reset", ray.length, 1f);
            ray.length = 3f;
            ray.center = new Vector3(0f, 1f, 0f);
            t.Exact("length as set", ray.length, 3f);
            t.Exact("center as set", ray.center, new Vector3(0f, 1f, 0f));
            t.True("its box reaches from 0 to 3", Math.Abs(ray.bounds.center.y - 1.5f) < 1e-3f && Math.Abs(ray.bounds.extents.y - 1.5f) < 1e-3f);
        }

        // Terrain colliders have no native objects yet, nor do unattached managed colliders: their calls raise.
        public static void KindsWithoutObjects(CaseTable t)
        {
            MeshCollider mesh = new MeshCollider();
            t.Raises<NullReferenceException>("MeshCollider.sharedMesh", "", () => { Mesh m = mesh.sharedMesh; });
            t.Raises<NullReferenceException>("MeshCollider.convex =", "", () => mesh.convex = true);
            RaycastCollider ray = new RaycastCollider();
            t.Raises<NullReferenceException>("RaycastCollider.length", "", () => { float l = ray.length; });
            t.Raises<NullReferenceException>("RaycastCollider.center =", "", () => ray.center = new Vector3(0f, 1f, 0f));
            TerrainCollider terrain = new TerrainCollider();
            t.Raises<NullReferenceException>("TerrainCollider.terrainData", "", () => { TerrainData d = terrain.terrainData; });
        }
    }
}
