using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Material property blocks: every add appends, lookups take the first entry of the name and
    // shape.
    public static class PropertyBlockCases
    {
        public static IEnumerator Lookups(CaseTable t)
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            t.Equal("an empty block's float", block.GetFloat("_Value"), 0f);
            t.Exact("vector", block.GetVector("_Value"), Vector4.Zero);
            t.Exact("matrix", block.GetMatrix("_Value"), Matrix4x4.Identity);
            t.True("texture", block.GetTexture("_Value") == null);
            block.AddFloat("_Value", 1f);
            block.AddFloat("_Value", 2f);
            t.Equal("the first of two floats", block.GetFloat("_Value"), 1f);
            block.AddVector("_Value", new Vector4(1f, 2f, 3f, 4f));
            t.Equal("a float and a vector of one name: the float", block.GetFloat("_Value"), 1f);
            t.Exact("and the vector", block.GetVector("_Value"), new Vector4(1f, 2f, 3f, 4f));
            Matrix4x4 matrix = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Identity, new Vector3(2f, 2f, 2f));
            block.AddMatrix(Shader.PropertyToID("_Matrix"), matrix);
            t.Exact("a matrix by name ID", block.GetMatrix("_Matrix"), matrix);
            t.Equal("one name, one ID", Shader.PropertyToID("_Matrix"), Shader.PropertyToID("_Matrix"));
            t.True("two names, two IDs", Shader.PropertyToID("_Matrix") != Shader.PropertyToID("_Value"));
            block.Clear();
            t.Equal("Clear empties the floats", block.GetFloat("_Value"), 0f);
            t.Exact("the vectors", block.GetVector("_Value"), Vector4.Zero);
            t.Exact("the matrices", block.GetMatrix("_Matrix"), Matrix4x4.Identity);
            block.AddFloat("_Value", 5f);
            t.Equal("and adds work again", block.GetFloat("_Value"), 5f);
            t.Raises<NullReferenceException>("through null", () => { MaterialPropertyBlock none = null; none.AddFloat("_Value", 1f); });
            yield return null;
        }

        public static IEnumerator Textures(CaseTable t)
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            Texture texture = RenderingProbe.NewTexture(4, 4);
            block.AddTexture("_MainTex", texture);
            t.True("the texture of the name", block.GetTexture("_MainTex") == texture);
            RenderingProbe.ClearLog();
            block.AddTexture("_Other", null);
            t.Equal("null is refused", RenderingProbe.Count("Invalid argument for AddTexture()"), 1);
            t.True("adding nothing", block.GetTexture("_Other") == null);
            TamsoEngine.Object.DestroyImmediate(texture);
            RenderingProbe.ClearLog();
            block.AddTexture("_Gone", texture);
            t.Equal("so is a destroyed texture", RenderingProbe.Count("Invalid argument for AddTexture()"), 1);
            yield return null;
        }

        public static IEnumerator ColorSpaces(CaseTable t)
        {
            int previous = RenderingProbe.SetColorSpace(0);
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddColor("_Color", new Color(0.5f, 0.5f, 0.5f, 0.5f));
            t.Exact("gamma: unchanged", block.GetVector("_Color"), new Vector4(0.5f, 0.5f, 0.5f, 0.5f));
            RenderingProbe.SetColorSpace(1);
            block.Clear();
            block.AddColor("_Color", new Color(0.5f, 0.02f, 1f, 0.5f));
            Vector4 linear = block.GetVector("_Color");
            t.Near("linear: red 0.5 reads about 0.214", linear.x, 0.21404114f, 64);
            t.Near("a small value divided by 12.92", linear.y, 0.02f / 12.92f, 4);
            t.Near("1 stays 1", linear.z, 1f, 4);
            t.Exact("alpha unchanged", linear.w, 0.5f);
            RenderingProbe.SetColorSpace(previous);
            yield return null;
        }
    }
}
