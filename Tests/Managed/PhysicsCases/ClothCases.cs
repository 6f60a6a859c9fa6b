using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class ClothCases
    {
        static InteractiveCloth NewInteractive(string name, int size)
        {
            InteractiveCloth cloth = new GameObject(name).AddComponent<InteractiveCloth>();
            if (size > 0)
                cloth.mesh = PhysicsProbe.ClothSheet(size);
            return cloth;
        }

        // Out of range values are logged, replaced and stored; vectors keep what they are given.
        public static void Settings(CaseTable t)
        {
            InteractiveCloth cloth = NewInteractive("Settings", 3);
            t.Exact("bendingStiffness default", cloth.bendingStiffness, 0f);
            t.Exact("stretchingStiffness default", cloth.stretchingStiffness, 1f);
            t.Exact("thickness default", cloth.thickness, 0.2f);
            t.True("useGravity default", cloth.useGravity);
            t.True("selfCollision default", !cloth.selfCollision);

            PhysicsProbe.ClearLog();
            cloth.bendingStiffness = -1f;
            t.True("bending -1 logs", PhysicsProbe.LogText().Contains("value must be greater than or equal to 0"));
            t.Exact("bending -1 reads 0", cloth.bendingStiffness, 0f);
            PhysicsProbe.ClearLog();
            cloth.bendingStiffness = 2f;
            t.True("bending 2 logs", PhysicsProbe.LogText().Contains("value must be smaller than or equal to 1"));
            t.Exact("bending 2 reads 1", cloth.bendingStiffness, 1f);
            PhysicsProbe.ClearLog();
            cloth.thickness = 0f;
            t.True("thickness 0 logs", PhysicsProbe.LogText().Contains("value must be greater than 0"));
            t.Exact("thickness 0 reads 0", cloth.thickness, 0f);
            PhysicsProbe.ClearLog();
            cloth.density = 0f;
            t.True("density 0 logs", PhysicsProbe.LogText().Contains("value must be greater than 0"));
            t.Exact("density 0 reads 0", cloth.density, 0f);
            t.True("density 0 builds a cloth", PhysicsProbe.KitClothExists(cloth));
            cloth.damping = 0.25f;
            t.Exact("damping", cloth.damping, 0.25f);
            cloth.friction = 0.75f;
            t.Exact("friction", cloth.friction, 0.75f);
            cloth.pressure = 3f;
            t.Exact("pressure", cloth.pressure, 3f);
            cloth.collisionResponse = 0.5f;
            t.Exact("collisionResponse", cloth.collisionResponse, 0.5f);
            cloth.attachmentTearFactor = 2f;
            t.Exact("attachmentTearFactor", cloth.attachmentTearFactor, 2f);
            cloth.attachmentResponse = 0.4f;
            t.Exact("attachmentResponse", cloth.attachmentResponse, 0.4f);
            cloth.externalAcceleration = new Vector3(1f, -2f, 3f);
            t.Exact("externalAcceleration", cloth.externalAcceleration, new Vector3(1f, -2f, 3f));
            cloth.randomAcceleration = new Vector3(0f, 5f, 0f);
            t.Exact("randomAcceleration", cloth.randomAcceleration, new Vector3(0f, 5f, 0f));
            cloth.useGravity = false;
            cloth.selfCollision = true;
            t.True("flags as set", !cloth.useGravity && cloth.selfCollision);
            Object.DestroyImmediate(cloth.gameObject);
        }

        // The simulation buffers: empty without a simulation, the welded vertices with room for
        // tearing when the cloth can tear.
        public static void Vertices(CaseTable t)
        {
            InteractiveCloth empty = NewInteractive("Empty", 0);
            t.Equal("no vertices", empty.vertices.Length, 0);
            t.Equal("no normals", empty.normals.Length, 0);
            InteractiveCloth whole = NewInteractive("Whole", 3);
            t.Equal("welded vertices", whole.vertices.Length, 9);
            t.Exact("a vertex in world space", whole.vertices[4], new Vector3(0.5f, 1f, 0.5f));
            t.Exact("its normal", whole.normals[4], new Vector3(0f, 1f, 0f));
            InteractiveCloth tearable = new GameObject("Tearable").AddComponent<InteractiveCloth>();
            tearable.tearFactor = 1f;
            tearable.mesh = PhysicsProbe.ClothSheet(3);
            t.Equal("room for torn vertices", tearable.vertices.Length, 18);
            t.True("the mesh as set", tearable.mesh != null);
            t.True("not torn", !tearable.isTeared);
            Object.DestroyImmediate(empty.gameObject);
            Object.DestroyImmediate(whole.gameObject);
            Object.DestroyImmediate(tearable.gameObject);
        }

        // Forces wake the cloth; attachments need a collider with a shape.
        public static void Interactive(CaseTable t)
        {
            InteractiveCloth cloth = NewInteractive("Pushed", 3);
            cloth.enabled = false;
            t.True("disabled: asleep", PhysicsProbe.KitClothSleeps(cloth));
            cloth.AddForceAtPosition(new Vector3(0f, 10f, 0f), new Vector3(0.5f, 1f, 0.5f), 1f);
            t.True("paused: still asleep", PhysicsProbe.KitClothSleeps(cloth));
            cloth.enabled = true;
            t.True("enabled: awake", !PhysicsProbe.KitClothSleeps(cloth));

            GameObject bar = new GameObject("Bar");
            BoxCollider box = bar.AddComponent<BoxCollider>();
            box.size = new Vector3(3f, 0.2f, 0.2f);
            bar.transform.position = new Vector3(0.5f, 1f, 0f);
            cloth.AttachToCollider(box);
            t.Equal("the row in the bar", PhysicsProbe.KitAttachedVertices(cloth), 3);
            cloth.DetachFromCollider(box);
            t.Equal("detached", PhysicsProbe.KitAttachedVertices(cloth), 0);
            cloth.AttachToCollider(box, true);
            cloth.AttachToCollider(null, true, true);
            t.Equal("tearable attachment", PhysicsProbe.KitAttachedVertices(cloth), 3);
            box.enabled = false;
            cloth.DetachFromCollider(box);
            cloth.AttachToCollider(box, false, true);
            t.Equal("a disabled collider attaches nothing", PhysicsProbe.KitAttachedVertices(cloth), 0);
            Object.DestroyImmediate(bar);
            Object.DestroyImmediate(cloth.gameObject);
        }

        // The coefficients come as an array of the coefficient struct; another length is refused.
        public static void Skinned(CaseTable t)
        {
            SkinnedCloth cloth = new GameObject("Skinned").AddComponent<SkinnedCloth>();
            t.Equal("no mesh, no coefficients", cloth.coefficients.Length, 0);
            PhysicsProbe.SkinWith(cloth, PhysicsProbe.ClothSheet(3));
            ClothSkinningCoefficient[] coefficients = cloth.coefficients;
            t.Equal("one per welded vertex", coefficients.Length, 9);
            t.Exact("maxDistance", coefficients[2].maxDistance, 0.05f);
            t.Exact("collisionSphereRadius", coefficients[2].collisionSphereRadius, 0.5f);
            coefficients[2].maxDistance = 0.25f;
            coefficients[2].maxDistanceBias = -0.5f;
            cloth.coefficients = coefficients;
            t.Exact("stored", cloth.coefficients[2].maxDistance, 0.25f);
            t.Exact("bias stored", cloth.coefficients[2].maxDistanceBias, -0.5f);

            PhysicsProbe.ClearLog();
            cloth.coefficients = new ClothSkinningCoefficient[8];
            t.True("a shorter array logs", PhysicsProbe.LogText().Contains("Number of coefficients must match number of vertices!"));
            t.Exact("and changes nothing", cloth.coefficients[2].maxDistance, 0.25f);

            cloth.worldVelocityScale = 2f;
            cloth.worldAccelerationScale = 0f;
            t.Exact("worldVelocityScale", cloth.worldVelocityScale, 2f);
            t.Exact("worldAccelerationScale", cloth.worldAccelerationScale, 0f);
            cloth.enabled = false;
            cloth.SetEnabledFading(true);
            t.True("fading in enables", cloth.enabled);
            cloth.SetEnabledFading(false, 2f);
            t.True("fading out keeps it enabled until faded", cloth.enabled);
            Object.DestroyImmediate(cloth.gameObject);
        }

        public static void Renderer(CaseTable t)
        {
            InteractiveCloth cloth = NewInteractive("Drawn", 3);
            ClothRenderer renderer = cloth.gameObject.AddComponent<ClothRenderer>();
            t.True("pauses by default", renderer.pauseWhenNotVisible);
            renderer.pauseWhenNotVisible = false;
            t.True("as set", !renderer.pauseWhenNotVisible);
            t.True("a renderer", renderer is TamsoEngine.Renderer);
            Object.DestroyImmediate(cloth.gameObject);
        }

        public static void Destroyed(CaseTable t)
        {
            InteractiveCloth cloth = NewInteractive("Gone", 3);
            SkinnedCloth skinned = new GameObject("Skinned gone").AddComponent<SkinnedCloth>();
            Object.DestroyImmediate(cloth.gameObject);
            Object.DestroyImmediate(skinned.gameObject);
            t.Raises<NullReferenceException>("thickness", "", () => { float f = cloth.thickness; });
            t.Raises<NullReferenceException>("vertices", "", () => { Vector3[] v = cloth.vertices; });
            t.Raises<NullReferenceException>("AddForceAtPosition", "",
                                             () => cloth.AddForceAtPosition(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 0f), 1f));
            t.Raises<NullReferenceException>("coefficients", "", () => { ClothSkinningCoefficient[] c = skinned.coefficients; });
        }
    }
}
