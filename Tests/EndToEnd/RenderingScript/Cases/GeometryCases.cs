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
