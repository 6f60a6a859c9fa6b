using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // Graphics: meshes queued for the cameras, immediate mesh draws, blits and render targets.
    public static class GraphicsCases
    {
        internal static Material Solid(string name, string colour)
        {
            return RenderingProbe.NewShaderMaterial("Shader \"" + name + "\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off " +
                                                    "SetTexture[_Dummy] { constantColor " + colour + " combine constant } } } }");
        }

        // A material whose program writes the fragment expression of c (the vertex colour) and t
        // (the texel of _MainTex), with the depth test and writes as given.
        internal static Material Program(string name, string fragment, string depth)
        {
            return RenderingProbe.NewShaderMaterial(
                "Shader \"" + name + "\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { Cull Off " + depth +
                " Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n" +
                "attribute vec4 _glesColor;\nattribute vec4 _glesMultiTexCoord0;\nuniform highp mat4 glstate_matrix_mvp;\n" +
                "varying lowp vec4 c;\nvarying mediump vec2 uv;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; " +
                "c = _glesColor; uv = _glesMultiTexCoord0.xy; }\n#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\n" +
                "varying lowp vec4 c;\nvarying mediump vec2 uv;\nvoid main() { lowp vec4 t = texture2D(_MainTex, uv); " +
                "gl_FragColor = " + fragment + "; }\n#endif\n\" } } } } }");
        }

        static Mesh ThreeSubMeshes()
        {
            Mesh mesh = MeshCases.Quad();
            mesh.subMeshCount = 3;
            for (int i = 0; i < 3; i++)
                mesh.SetTriangles(new int[] { 0, 1, 2, 0, 2, 3 }, i);
            return mesh;
        }

        static void DestroyNativeBlock(MaterialPropertyBlock block)
        {
            typeof(MaterialPropertyBlock).GetMethod("DestroyBlock", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(block, null);
        }

        public static IEnumerator Queued(CaseTable t)
        {
            Mesh mesh = MeshCases.Quad();
            Material material = RenderingProbe.NewMaterial("Queued");
            int value = Shader.PropertyToID("_Value");
            int scene = RenderingProbe.QueuedDrawCount(null);
            Graphics.DrawMesh(mesh, Vector3.Zero, Quaternion.Identity, material, 3);
            t.Equal("the five-argument form queues for every camera", RenderingProbe.QueuedDrawCount(null), scene + 1);
            t.Text("with submesh 0 and both shadow switches", RenderingProbe.QueuedDraw(null, scene, value),
                   "layer 3 submesh 0 shadows 1 1 material " + material.GetInstanceIdentifier() + " float -");

            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddFloat(value, 2f);
            Graphics.DrawMesh(mesh, Matrix4x4.Identity, material, 40, null, 0, block, false, true);
            block.Clear();
            block.AddFloat(value, 5f);
            t.Text("the block is copied at the call; layer 40 becomes 0", RenderingProbe.QueuedDraw(null, scene + 1, value),
                   "layer 0 submesh 0 shadows 0 1 material " + material.GetInstanceIdentifier() + " float 2.000000");

            DestroyNativeBlock(block);
            Graphics.DrawMesh(mesh, Vector3.One, Quaternion.Identity, material, 1, null, 0, block);
            t.Text("a block without its native record queues without one", RenderingProbe.QueuedDraw(null, scene + 2, value),
                   "layer 1 submesh 0 shadows 1 1 material " + material.GetInstanceIdentifier() + " float -");
            DestroyNativeBlock(block);
            t.Raises<NullReferenceException>("a block without its record raises", () => block.GetFloat(value));

            Camera camera = new GameObject("Queued camera").AddComponent<Camera>();
            int sceneBefore = RenderingProbe.QueuedDrawCount(null);
            Graphics.DrawMesh(mesh, Vector3.Zero, Quaternion.Identity, null, 2, camera, 0);
            t.Equal("with a camera, only to that camera", RenderingProbe.QueuedDrawCount(camera), 1);
            t.Equal("not to the scene", RenderingProbe.QueuedDrawCount(null), sceneBefore);
            t.Text("a null material queues instance ID 0", RenderingProbe.QueuedDraw(camera, 0, value),
                   "layer 2 submesh 0 shadows 1 1 material 0 float -");
            TamsoEngine.Object.DestroyImmediate(camera.gameObject);
            yield return null;
        }

        public static IEnumerator Immediate(CaseTable t)
        {
            Mesh mesh = ThreeSubMeshes();
            RenderingProbe.ClearPass();
            RenderingProbe.ClearLog();
            Graphics.DrawMeshNow(mesh, Vector3.Zero, Quaternion.Identity);
            Graphics.DrawMeshNow(mesh, Matrix4x4.Identity, 0);
            t.Equal("without a pass each draw logs", RenderingProbe.Count("DrawMesh requires material.SetPass before!"), 2);
            Material red = Solid("Test/Red", "(1,0,0,1)");
            t.True("the pass is set", red.SetPass(0));
            t.Raises<NullReferenceException>("a null mesh raises", () => Graphics.DrawMeshNow(null, Matrix4x4.Identity));
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            GL.LoadOrtho();
            RenderingProbe.ResetDrawCalls();
            Graphics.DrawMeshNow(mesh, Vector3.Zero, Quaternion.Identity);
            t.Equal("submesh -1 draws every submesh", RenderingProbe.DrawCalls(), 3);
            Graphics.DrawMeshNow(mesh, Matrix4x4.Identity, 1);
            t.Equal("one submesh once", RenderingProbe.DrawCalls(), 4);
            t.Exact("the quad over the target is red", RenderingProbe.ReadPixel(8, 8), new Color32(255, 0, 0, 255));
            t.Exact("the world matrix is restored", RenderingProbe.WorldMatrix(), Matrix4x4.Identity);
            RenderingProbe.ClearLog();
            Graphics.DrawProcedural(MeshTopology.Triangles, 3, 2);
            t.Equal("instancing is refused", RenderingProbe.Count("Can't do instanced Graphics.DrawProcedural"), 1);
            Graphics.DrawProceduralIndirect(MeshTopology.Triangles, null);
            t.Equal("so are indirect draws", RenderingProbe.Count("Can't do indirect Graphics.DrawProcedural"), 1);
            Graphics.DrawProcedural(MeshTopology.Triangles, -1, 1);
            Graphics.DrawProcedural(MeshTopology.Triangles, 3, -1);
            t.Equal("negative counts are refused",
                    RenderingProbe.Count("Graphics.DrawProcedural: the vertex and instance counts cannot be negative"), 2);
            RenderingProbe.ResetDrawCalls();
            Graphics.DrawProcedural(MeshTopology.Points, int.MaxValue, 1);
            Graphics.DrawProcedural(MeshTopology.Points, int.MaxValue, 1);
            t.Equal("the frame's vertex count stops at the top of its range", RenderingProbe.DrawnVertices(), int.MaxValue);
            // Pixel rectangles far outside the int range are kept inside it.
            GL.Viewport(new Rect(0f, 0f, 3e9f, 1e30f));
            t.Equal("a viewport width past the int range", RenderingProbe.Viewport(2), 268435456);
            GL.Viewport(new Rect(-1e30f, float.NaN, 16f, 16f));
            t.Equal("a viewport at -1e30 and NaN", RenderingProbe.Viewport(2), 16);
            GL.Viewport(new Rect(0f, 0f, 16f, 16f));
            t.Raises<NullReferenceException>("a null random-write buffer raises", () => Graphics.SetRandomWriteTarget(0, (ComputeBuffer)null));
            RenderingProbe.ClearPass();
            yield return null;
        }

        // A script's SetPass is the pass immediate draws use. The pass keeps drawing after its
        // material is destroyed, and is refused once its shader is gone.
        public static IEnumerator ScriptPass(CaseTable t)
        {
            Mesh mesh = MeshCases.Quad();
            Color32 black = new Color32(0, 0, 0, 255);
            const string missing = "DrawMesh requires material.SetPass before!";
            RenderingProbe.ClearPass();
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            RenderingProbe.ClearLog();
            Material green = Solid("Test/Green", "(0,1,0,1)");
            t.True("SetPass sets the pass up", green.SetPass(0));
            Graphics.DrawMeshNow(mesh, Matrix4x4.Identity);
            t.Exact("the mesh is drawn with it", RenderingProbe.ReadPixel(8, 8), new Color32(0, 255, 0, 255));
            t.Equal("without the missing-pass error", RenderingProbe.Count(missing), 0);

            Material red = Solid("Test/Red", "(1,0,0,1)");
            red.SetPass(0);
            Shader shader = red.shader;
            TamsoEngine.Object.DestroyImmediate(red);
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            Graphics.DrawMeshNow(mesh, Matrix4x4.Identity);
            t.Exact("the pass draws after its material is destroyed", RenderingProbe.ReadPixel(8, 8), new Color32(255, 0, 0, 255));
            t.Equal("still without the error", RenderingProbe.Count(missing), 0);

            TamsoEngine.Object.DestroyImmediate(shader);
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            Graphics.DrawMeshNow(mesh, Matrix4x4.Identity);
            t.Equal("once its shader is destroyed the draw logs the error", RenderingProbe.Count(missing), 1);
            t.Exact("and draws nothing", RenderingProbe.ReadPixel(8, 8), black);
            GL.PopMatrix();
            RenderingProbe.ClearPass();
            yield return null;
        }

        // The short overloads pass the whole texture, no borders and the neutral tint (128 of 255 in
        // each channel, which the GUI texture shader doubles); a Color reaches the draw as bytes.
        public static IEnumerator DrawnTextures(CaseTable t)
        {
            Color32 red = new Color32(255, 0, 0, 255), green = new Color32(0, 255, 0, 255), blue = new Color32(0, 0, 255, 255);
            Texture2D stripes = (Texture2D)RenderingProbe.NewTexture(3, 1);
            stripes.SetPixels32(new Color32[] { red, green, blue });
            stripes.filterMode = FilterMode.Point;
            stripes.Apply();
            Material tint = Program("Test/DrawnTint", "c", "ZTest Always ZWrite Off");
            Material texels = Program("Test/DrawnTexels", "vec4(t.rgb, 1.0)", "ZTest Always ZWrite Off");
            Rect rect = new Rect(0, 0, 9, 4);
            GL.Clear(true, true, new Color(0f, 0f, 0f, 1f));
            GL.PushMatrix();
            // A pixel of the 16 x 16 target to a unit.
            GL.LoadPixelMatrix(0f, 16f, 0f, 16f);
            Graphics.DrawTexture(rect, stripes, tint);
            t.Exact("the tint of DrawTexture(rect, texture)", RenderingProbe.ReadPixel(4, 2), new Color32(128, 128, 128, 128));
            Graphics.DrawTexture(rect, stripes, new Rect(0, 0, 1, 1), 0, 0, 0, 0, new Color(1f, 0f, 0f, 1f), tint);
            t.Exact("the Color (1, 0, 0, 1) as bytes", RenderingProbe.ReadPixel(4, 2), red);
            Graphics.DrawTexture(rect, stripes, texels);
            // The whole texture stretched over the rectangle without borders: a third each.
            t.Exact("its first texel in the first third", RenderingProbe.ReadPixel(2, 2), red);
            t.Exact("its second in the middle", RenderingProbe.ReadPixel(4, 2), green);
            t.Exact("its third in the last", RenderingProbe.ReadPixel(7, 2), blue);
            // A left border of one pixel keeps the first texel to the first pixel and stretches
            // the other two over the rest, where without borders the first held the first third.
            Graphics.DrawTexture(rect, stripes, 1, 0, 0, 0, texels);
            t.Exact("a left border of one pixel holds the first texel", RenderingProbe.ReadPixel(0, 2), red);
            t.Exact("and the second texel follows at once", RenderingProbe.ReadPixel(2, 2), green);
            GL.PopMatrix();
            TamsoEngine.Object.DestroyImmediate(stripes);
            yield return null;
        }

        public static IEnumerator Targets(CaseTable t)
        {
            RenderTexture target = new RenderTexture(16, 16, 24);
            t.True("the screen's colour buffer is (0, 0)", Graphics.activeColorBuffer.Equals(new RenderBuffer()));
            Graphics.SetRenderTarget(target);
            RenderBuffer color = Graphics.activeColorBuffer, depth = Graphics.activeDepthBuffer;
            t.True("a render texture's buffers", !color.Equals(new RenderBuffer()) && !depth.Equals(new RenderBuffer()));

            RenderingProbe.ClearLog();
            Graphics.SetRenderTarget(new RenderBuffer[] { color, color, color, color, color }, depth);
            Graphics.SetRenderTarget(new RenderBuffer[0], depth);
            t.Equal("five or no colour buffers", RenderingProbe.Count("Invalid color buffer count for SetRenderTarget"), 2);
            Graphics.SetRenderTarget((RenderTexture)null);
            Graphics.SetRenderTarget(color, new RenderBuffer());
            t.Equal("colour of a texture, depth of the screen",
                    RenderingProbe.Count("You're trying to set depth buffer from the screen."), 1);
            Graphics.SetRenderTarget(new RenderBuffer(), depth);
            t.Equal("and the reverse", RenderingProbe.Count("You're trying to set color buffer from the screen."), 1);
            t.True("the target stays the screen", Graphics.activeColorBuffer.Equals(new RenderBuffer()));
            Graphics.SetRenderTarget(color, depth);
            t.True("both of the texture", Graphics.activeColorBuffer.Equals(color));
            Graphics.SetRenderTarget(new RenderBuffer(), new RenderBuffer());
            t.True("both of the screen select the back buffer", Graphics.activeColorBuffer.Equals(new RenderBuffer()));

            RenderingProbe.ClearLog();
            Graphics.Blit(null, target, null);
            t.Equal("a blit without material", RenderingProbe.Count("Graphics.Blit: material is null"), 1);
            Graphics.BlitMultiTap(null, target, null, new Vector2(1f, 0f));
            t.Equal("a multi-tap blit without material", RenderingProbe.Count("Graphics.BlitMultiTap: material is null"), 1);
            Graphics.Blit(null, target, Solid("Test/Green", "(0,1,0,1)"));
            t.True("a blit into a texture leaves it active", Graphics.activeColorBuffer.Equals(color));
            t.Exact("and fills it", RenderingProbe.ReadPixel(4, 4), new Color32(0, 255, 0, 255));
            Graphics.Blit(null, Solid("Test/Blue", "(0,0,1,1)"));
            t.True("a blit without destination keeps the target", Graphics.activeColorBuffer.Equals(color));
            t.Exact("and draws into it", RenderingProbe.ReadPixel(4, 4), new Color32(0, 0, 255, 255));

            RenderTexture cube = new RenderTexture(16, 16, 0);
            cube.isCubemap = true;
            Graphics.SetRenderTarget(cube, 0, CubemapFace.PositiveX);
            GL.Clear(false, true, new Color(1f, 0f, 0f, 1f));
            Graphics.SetRenderTarget(cube, 0, CubemapFace.NegativeY);
            GL.Clear(false, true, new Color(0f, 0f, 1f, 1f));
            t.Exact("a cube face is drawn into", RenderingProbe.ReadPixel(4, 4), new Color32(0, 0, 255, 255));
            Graphics.SetRenderTarget(cube, 0, CubemapFace.PositiveX);
            t.Exact("and each face keeps its own picture", RenderingProbe.ReadPixel(4, 4), new Color32(255, 0, 0, 255));
            Graphics.SetRenderTarget((RenderTexture)null);
            yield return null;
        }
    }
}
