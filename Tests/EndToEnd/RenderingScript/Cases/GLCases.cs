using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // GL: the primitive modes, the matrices with their stacks, clearing and the device switches.
    public static class GLCases
    {
        static Matrix4x4 Translation(float x)
        {
            return Matrix4x4.TRS(new Vector3(x, 0f, 0f), Quaternion.Identity, Vector3.One);
        }

        public static IEnumerator Modes(CaseTable t)
        {
            foreach (int mode in new int[] { 0, 2, 3, 6, 8 })
                t.Raises<TamsoException>("mode " + mode, "Invalid mode for GL.Begin", () => GL.Begin(mode));
            Material red = GraphicsCases.Solid("Test/Red", "(1,0,0,1)");
            Material green = GraphicsCases.Solid("Test/Green", "(0,1,0,1)");
            GL.Clear(true, true, new Color(0f, 0f, 1f, 1f));
            GL.PushMatrix();
            GL.LoadOrtho();
            red.SetPass(0);
            GL.Begin(GL.QUADS);
            GL.Vertex3(0f, 0f, 0f);
            GL.Vertex3(0.5f, 0f, 0f);
            GL.Vertex3(0.5f, 1f, 0f);
            GL.Vertex3(0f, 1f, 0f);
            GL.End();
            green.SetPass(0);
            GL.Begin(GL.TRIANGLES);
            GL.Vertex(new Vector3(0.5f, 0f, 0f));
            GL.Vertex(new Vector3(1f, 0f, 0f));
            GL.Vertex(new Vector3(1f, 1f, 0f));
            GL.End();
            GL.Begin(GL.TRIANGLE_STRIP);
            GL.End();
            GL.Begin(GL.LINES);
            GL.End();
            GL.PopMatrix();
            t.Exact("quads on the left", RenderingProbe.ReadPixel(3, 8), new Color32(255, 0, 0, 255));
            t.Exact("a triangle at the lower right", RenderingProbe.ReadPixel(14, 2), new Color32(0, 255, 0, 255));
            t.Exact("the clear colour above it", RenderingProbe.ReadPixel(9, 14), new Color32(0, 0, 255, 255));
            GL.Clear(false, true, new Color(1f, 1f, 1f, 1f));
            t.Exact("a colour clear", RenderingProbe.ReadPixel(3, 8), new Color32(255, 255, 255, 255));
            RenderingProbe.ClearPass();
            yield return null;
        }

        static void Quad(Material material, float z)
        {
            material.SetPass(0);
            GL.Begin(GL.QUADS);
            GL.Vertex3(0f, 0f, z);
            GL.Vertex3(1f, 0f, z);
            GL.Vertex3(1f, 1f, z);
            GL.Vertex3(0f, 1f, z);
            GL.End();
        }

        // A depth clear keeps the colour; the quad behind the one drawn before shows only after it.
        public static IEnumerator DepthClear(CaseTable t)
        {
            Material nearRed = GraphicsCases.Program("Test/DepthRed", "vec4(1.0, 0.0, 0.0, 1.0)", "ZTest LEqual ZWrite On");
            Material farGreen = GraphicsCases.Program("Test/DepthGreen", "vec4(0.0, 1.0, 0.0, 1.0)", "ZTest LEqual ZWrite On");
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Clear(true, true, new Color(0f, 0f, 1f, 1f));
            Quad(nearRed, 0.5f);
            Quad(farGreen, -0.5f);
            t.Exact("the quad behind fails the depth test", RenderingProbe.ReadPixel(8, 8), new Color32(255, 0, 0, 255));
            GL.Clear(true, false, new Color(1f, 1f, 1f, 1f));
            t.Exact("a depth clear keeps the colour", RenderingProbe.ReadPixel(8, 8), new Color32(255, 0, 0, 255));
            Quad(farGreen, -0.5f);
            t.Exact("and then the quad behind passes", RenderingProbe.ReadPixel(8, 8), new Color32(0, 255, 0, 255));
            GL.PopMatrix();
            RenderingProbe.ClearPass();
            yield return null;
        }

        public static IEnumerator Matrices(CaseTable t)
        {
            Matrix4x4 projection = RenderingProbe.ProjectionMatrix();
            GL.LoadIdentity();
            GL.MultMatrix(Translation(1f));
            GL.MultMatrix(Translation(1f));
            t.Exact("MultMatrix replaces the world matrix", RenderingProbe.WorldMatrix(), Translation(1f));
            GL.LoadIdentity();
            t.Exact("LoadIdentity sets the view", RenderingProbe.ViewMatrix(), Matrix4x4.Identity);
            t.Exact("and keeps the world matrix", RenderingProbe.WorldMatrix(), Translation(1f));
            GL.modelview = Translation(2f);
            t.Exact("modelview reads what was set", GL.modelview, Translation(2f));
            GL.MultMatrix(Translation(3f));
            t.Exact("then view times world", GL.modelview, Translation(5f));

            GL.PushMatrix();
            GL.LoadOrtho();
            t.True("LoadOrtho changes the projection", RenderingProbe.ProjectionMatrix() != projection);
            t.Exact("and sets an identity view", RenderingProbe.ViewMatrix(), Matrix4x4.Identity);
            GL.PopMatrix();
            t.Exact("PopMatrix restores the view", RenderingProbe.ViewMatrix(), Translation(2f));
            t.Exact("the world", RenderingProbe.WorldMatrix(), Translation(3f));
            t.Exact("and the projection", RenderingProbe.ProjectionMatrix(), projection);

            GL.InvalidateState();
            t.Exact("InvalidateState keeps the view", RenderingProbe.ViewMatrix(), Translation(2f));
            t.Exact("the world", RenderingProbe.WorldMatrix(), Translation(3f));
            t.Exact("and the projection", RenderingProbe.ProjectionMatrix(), projection);

            GL.LoadPixelMatrix();
            t.Exact("LoadPixelMatrix outside a camera changes nothing", RenderingProbe.ProjectionMatrix(), projection);
            Matrix4x4 perspective = Matrix4x4.Perspective(60f, 1.5f, 0.3f, 100f);
            t.Exact("the GPU projection is the input on this device", GL.GetGPUProjectionMatrix(perspective, true), perspective);
            GL.LoadProjectionMatrix(perspective);
            t.Exact("LoadProjectionMatrix", RenderingProbe.ProjectionMatrix(), perspective);
            GL.LoadPixelMatrix(0f, 16f, 0f, 8f);
            t.Near("the pixel matrix over a rectangle", RenderingProbe.ProjectionMatrix().TransformPoint(new Vector3(16f, 8f, 0f)),
                   new Vector3(1f, 1f, -99f / 101f), 1e-5f);
            GL.LoadProjectionMatrix(projection);
            yield return null;
        }

        public static IEnumerator Stacks(CaseTable t)
        {
            GL.modelview = Translation(1f);
            for (int i = 0; i < 15; i++)
                GL.PushMatrix();
            RenderingProbe.ClearLog();
            GL.modelview = Translation(2f);
            GL.PushMatrix();
            t.Equal("the sixteenth push logs once per stack", RenderingProbe.Count("Matrix stack full depth reached"), 3);
            for (int i = 0; i < 15; i++)
                GL.PopMatrix();
            t.Exact("and saved nothing: the first push comes back", RenderingProbe.ViewMatrix(), Translation(1f));
            RenderingProbe.ClearLog();
            GL.PopMatrix();
            t.Equal("an unmatched pop logs once per stack", RenderingProbe.Count("Matrix stack empty"), 3);
            t.Exact("and loads slot 0", RenderingProbe.ViewMatrix(), Translation(1f));

            GL.wireframe = true;
            t.True("no wireframe on this device", !GL.wireframe);
            GL.sRGBWrite = true;
            t.True("no sRGB writes", !GL.sRGBWrite);
            GL.ClearWithSkybox(true, null);
            GL.IssuePluginEvent(1);
            GL.SetRevertBackfacing(false);
            t.True("the rest runs", true);
            yield return null;
        }
    }
}
