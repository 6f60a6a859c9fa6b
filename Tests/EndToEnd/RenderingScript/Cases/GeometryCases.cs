using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // Frustum planes of a matrix and boxes tested against planes.
    public static class GeometryCases
    {
        static string Text(Plane plane)
        {
            return "(" + plane.normal.x + ", " + plane.normal.y + ", " + plane.normal.z + ", " + plane.distance + ")";
        }

        public static IEnumerator Planes(CaseTable t)
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.Identity);
            string[] names = { "left", "right", "bottom", "top", "near", "far" };
            string[] expected = { "(1, 0, 0, 1)", "(-1, 0, 0, 1)", "(0, 1, 0, 1)", "(0, -1, 0, 1)", "(0, 0, 1, 1)", "(0, 0, -1, 1)" };
            t.Equal("six planes", planes.Length, 6);
            for (int i = 0; i < 6; i++)
                t.Text("the identity's " + names[i] + " plane", Text(planes[i]), expected[i]);

            Bounds box = new Bounds(Vector3.Zero, new Vector3(1f, 1f, 1f));
            t.True("a box of extents 0.5 at the origin passes", GeometryUtility.TestPlanesAABB(planes, box));
            Bounds aside = new Bounds(new Vector3(3f, 0f, 0f), new Vector3(1f, 1f, 1f));
            t.True("at (3, 0, 0) it fails", !GeometryUtility.TestPlanesAABB(planes, aside));
            t.True("on the right plane alone", !GeometryUtility.TestPlanesAABB(new Plane[] { planes[1] }, aside));
            t.True("the other planes keep it", GeometryUtility.TestPlanesAABB(new Plane[] { planes[0], planes[2], planes[3] }, aside));
            t.True("no planes pass", GeometryUtility.TestPlanesAABB(new Plane[0], aside));
            Plane[] many = new Plane[40];
            for (int i = 0; i < 32; i++)
                many[i] = planes[0];
            for (int i = 32; i < 40; i++)
                many[i] = planes[1];
            t.True("of 40 planes only the first 32 are tested", GeometryUtility.TestPlanesAABB(many, aside));
            t.Raises<NullReferenceException>("a null array", () => GeometryUtility.TestPlanesAABB(null, box));
            MethodInfo extract = typeof(GeometryUtility).GetMethod("INTERNAL_CALL_Internal_ExtractPlanes",
                                                                   BindingFlags.Static | BindingFlags.NonPublic);
            Plane[] three = new Plane[3];
            t.Raises<ArgumentException>("fewer than six planes are refused", () => Unwrapped(extract, three, Matrix4x4.Identity));
            t.Text("and left as they were", Text(three[0]), "(0, 0, 0, 0)");
            yield return null;
        }

        // The batching records are internal to the engine: made and filled through reflection.
        static Array Records(string name, int count)
        {
            return Array.CreateInstance(typeof(Mesh).Assembly.GetType("TamsoEngine.MeshSubsetCombineUtility+" + name), count);
        }

        static void Fill(Array records, int index, params object[] namesAndValues)
        {
            object record = records.GetValue(index);
            for (int i = 0; i < namesAndValues.Length; i += 2)
                record.GetType().GetField((string)namesAndValues[i]).SetValue(record, namesAndValues[i + 1]);
            records.SetValue(record, index);
        }

        static object CallBatching(string name, params object[] arguments)
        {
            MethodInfo method = typeof(StaticBatchingUtility).GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        // The vertex pass makes a new mesh of the placed vertices, the index pass one submesh a
        // record, shifted by its vertex offset, and closes the mesh to scripts.
        public static IEnumerator Batching(CaseTable t)
        {
            Mesh empty = (Mesh)CallBatching("InternalCombineVertices", Records("MeshInstance", 0), "Batch of nothing");
            t.True("no records give a new mesh", empty != null);
            t.Text("with the name given", empty.name, "Batch of nothing");
            t.Equal("and no vertices", empty.vertexCount, 0);

            Mesh quad = MeshCases.Quad();
            Array meshes = Records("MeshInstance", 2);
            Fill(meshes, 0, "meshInstanceID", quad.GetInstanceIdentifier(), "transform", Matrix4x4.Identity,
                 "lightmapTilingOffset", new Vector4(1f, 1f, 0f, 0f));
            Fill(meshes, 1, "meshInstanceID", quad.GetInstanceIdentifier(),
                 "transform", Matrix4x4.TRS(new Vector3(5f, 0f, 0f), Quaternion.Identity, Vector3.One),
                 "lightmapTilingOffset", new Vector4(1f, 1f, 0f, 0f));
            Mesh combined = (Mesh)CallBatching("InternalCombineVertices", meshes, "Batch");
            t.Equal("both meshes' vertices", combined.vertexCount, 8);
            t.Text("the second placed by its matrix", combined.vertices[5].ToString(), "(6.0, 0.0, 0.0)");

            Array subMeshes = Records("SubMeshInstance", 2);
            Fill(subMeshes, 0, "meshInstanceID", quad.GetInstanceIdentifier(), "vertexOffset", 0, "subMeshIndex", 0,
                 "transform", Matrix4x4.Identity);
            Fill(subMeshes, 1, "meshInstanceID", quad.GetInstanceIdentifier(), "vertexOffset", 4, "subMeshIndex", 0,
                 "transform", Matrix4x4.Identity);
            RenderingProbe.ClearLog();
            CallBatching("InternalCombineIndices", subMeshes, combined);
            t.Equal("a submesh a record", combined.subMeshCount, 2);
            t.Equal("the mesh can no longer be read", combined.vertices.Length, 0);
            t.Equal("and says so", RenderingProbe.Count("Not allowed to access vertices on mesh 'Batch'"), 1);

            Mesh target = MeshCases.Quad();
            t.Raises<ArgumentException>("a null mesh is refused", () => CallBatching("InternalCombineIndices", subMeshes, null));
            CallBatching("InternalCombineIndices", Records("SubMeshInstance", 0), target);
            t.Equal("no records leave no submesh", target.subMeshCount, 0);
            yield return null;
        }

        // The call's own exception, not the reflection's wrapper.
        static void Unwrapped(MethodInfo method, params object[] arguments)
        {
            try
            {
                method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }
    }
}
