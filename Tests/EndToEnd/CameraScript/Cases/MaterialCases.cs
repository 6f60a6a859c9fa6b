using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The shader and material calls of scripts, over the transparent unlit shader of the bundle.
    public static class MaterialCases
    {
        static Material NewMaterial(string name)
        {
            Material material = new Material(Shader.Find("Unlit/Transparent"));
            material.name = name;
            return material;
        }

        // Property IDs, the name and ID overloads, and what missing properties read as.
        public static IEnumerator Properties(CaseTable t)
        {
            t.Equal("null names no property", Shader.PropertyToID(null), -1);
            int color = Shader.PropertyToID("_Color");
            t.Equal("the same name gives the same ID", Shader.PropertyToID("_Color"), color);
            t.True("another name another", Shader.PropertyToID("_Other") != color);

            Material material = NewMaterial("Plain");
            t.Text("the shader", material.shader.name, "Unlit/Transparent");
            Color tint = new Color(0.25f, 0.5f, 0.75f, 1f);
            material.SetColor("_Color", tint);
            t.Exact("the ID overload reads what the name overload set", material.GetColor(color), tint);
            t.Exact("color is _Color", material.color, tint);
            t.Exact("a vector of the colour", material.GetVector("_Color"), new Vector4(0.25f, 0.5f, 0.75f, 1f));
            material.SetFloat("_Amount", 2.9f);
            t.Equal("2.9 reads 2", material.GetInt("_Amount"), 2);
            material.SetFloat(Shader.PropertyToID("_Amount"), -2.9f);
            t.Equal("-2.9 reads -2", material.GetInt("_Amount"), -2);
            material.SetInt("_Amount", 7);
            t.Exact("an int as a float", material.GetFloat("_Amount"), 7f);

            t.Exact("a missing colour", material.GetColor("_Never"), new Color(0f, 0f, 0f, 0f));
            t.Exact("a missing float", material.GetFloat("_Never"), 0f);
            t.True("a missing texture", material.GetTexture("_Never") == null);
            t.Exact("a missing matrix", material.GetMatrix("_Never"), Matrix4x4.Identity);
            t.Exact("a missing offset", material.GetTextureOffset("_Never"), new Vector2(0f, 0f));
            t.Exact("a missing scale", material.GetTextureScale("_Never"), new Vector2(1f, 1f));
            t.True("HasProperty of a declared one", material.HasProperty("_MainTex") && !material.HasProperty("_Never"));

            Texture texture = CameraProbe.NewTexture(4, 4);
            material.mainTexture = texture;
            t.True("mainTexture is _MainTex", material.GetTexture(Shader.PropertyToID("_MainTex")) == texture);
            material.mainTextureOffset = new Vector2(0.5f, 0.25f);
            material.mainTextureScale = new Vector2(2f, 3f);
            t.Exact("its offset", material.GetTextureOffset("_MainTex"), new Vector2(0.5f, 0.25f));
            t.Exact("its scale", material.mainTextureScale, new Vector2(2f, 3f));
            Matrix4x4 matrix = Matrix4x4.Identity;
            matrix[0, 3] = 5f;
            material.SetMatrix("_Frame", matrix);
            t.Exact("a matrix", material.GetMatrix(Shader.PropertyToID("_Frame")), matrix);

            t.Text("a tag of the subshader", material.GetTag("RenderType", false), "Transparent");
            t.Text("the default for a missing tag", material.GetTag("Missing", true, "none"), "none");
            t.Equal("the shader's queue", material.renderQueue, 3000);
            material.renderQueue = 2000;
            t.Equal("a custom queue", material.renderQueue, 2000);
            material.renderQueue = -5;
            t.Equal("a negative one is the shader's", material.renderQueue, 3000);
            material.shader = null;
            t.True("without a shader, the default one", material.shader != null && material.shader.name != "Unlit/Transparent");
            yield return null;
        }

        // Passes, copies and interpolation between materials.
        public static IEnumerator Passes(CaseTable t)
        {
            Material material = NewMaterial("Single");
            t.Equal("one pass", material.passCount, 1);
            CameraProbe.ClearLog();
            t.True("pass 1 is refused", !material.SetPass(1));
            t.Equal("logged", CameraProbe.Count("Trying to access pass 1, but material 'Single' subshader (0) has only 1 valid passes."), 1);
            t.True("so is pass -1", !material.SetPass(-1));
            t.Equal("logged too", CameraProbe.Count("Trying to access pass -1, but material 'Single' subshader (0) has only 1 valid passes."), 1);
            material.CopyPropertiesFromMaterial(null);
            t.Equal("a null source", CameraProbe.Count("Trying to copy properties from null material."), 1);

            Material source = NewMaterial("Source");
            source.color = new Color(0f, 1f, 0f, 1f);
            Material copy = new Material(source);
            t.Exact("a copy has the source's values", copy.color, new Color(0f, 1f, 0f, 1f));
            material.CopyPropertiesFromMaterial(source);
            t.Exact("copied properties", material.color, new Color(0f, 1f, 0f, 1f));

            Material start = NewMaterial("Start");
            Material end = NewMaterial("End");
            start.SetFloat("_A", 1f);
            start.SetFloat("_B", 4f);
            end.SetFloat("_A", 3f);
            end.SetFloat("_C", 7f);
            start.color = new Color(0f, 0f, 0f, 0f);
            end.color = new Color(1f, 1f, 1f, 1f);
            Material blend = NewMaterial("Blend");
            blend.Lerp(start, end, -1f);
            t.Exact("t -1 is the start", blend.GetFloat("_A"), 1f);
            blend.Lerp(start, end, 2f);
            t.Exact("t 2 is the end", blend.GetFloat("_A"), 3f);
            t.Exact("and the end's colour", blend.color, new Color(1f, 1f, 1f, 1f));
            t.Exact("a float only the end has is not copied", blend.GetFloat("_C"), 0f);
            blend.Lerp(start, end, 0.5f);
            t.Exact("one the end lacks goes toward 0", blend.GetFloat("_B"), 2f);
            t.Exact("halfway", blend.color, new Color(0.5f, 0.5f, 0.5f, 0.5f));
            yield return null;
        }

        // Material keywords in order; the global ones; shaders by name.
        public static IEnumerator Keywords(CaseTable t)
        {
            Material material = NewMaterial("Keyed");
            material.EnableKeyword("FIRST");
            material.EnableKeyword("SECOND");
            material.EnableKeyword("FIRST");
            material.DisableKeyword("ABSENT");
            string[] keywords = material.shaderKeywords;
            t.True("one entry a keyword, in order", keywords.Length == 2 && keywords[0] == "FIRST" && keywords[1] == "SECOND");
            material.DisableKeyword("FIRST");
            t.True("disabled", material.shaderKeywords.Length == 1 && material.shaderKeywords[0] == "SECOND");
            material.shaderKeywords = new string[] { "B", null, "A" };
            keywords = material.shaderKeywords;
            t.True("set in order, null as empty", keywords.Length == 3 && keywords[0] == "B" && keywords[1] == "" && keywords[2] == "A");
            material.shaderKeywords = null;
            t.Equal("null clears them", material.shaderKeywords.Length, 0);

            for (int i = 0; i < 70; i++)
                Shader.EnableKeyword("GLOBAL_" + i);
            long full = CameraProbe.GlobalKeywordMask();
            Shader.EnableKeyword("GLOBAL_70");
            t.Equal("a keyword past the 64th name changes no bit", CameraProbe.GlobalKeywordMask(), full);
            Shader.DisableKeyword("GLOBAL_69");
            t.Equal("nor does disabling one", CameraProbe.GlobalKeywordMask(), full);
            Shader.DisableKeyword("FIRST_GLOBAL");
            Shader.EnableKeyword("SECOND_GLOBAL");
            t.Equal("and no new name gets one", CameraProbe.GlobalKeywordMask(), full);

            CameraProbe.ClearLog();
            Shader.SetGlobalTextureMatrixName("", "_Matrix");
            t.Equal("an empty property name", CameraProbe.Count("SetGlobalTextureMatrixName: Invalid empty propertyName"), 1);
            Shader.SetGlobalTextureMatrixName("_Tex", null);
            t.Equal("an empty matrix name", CameraProbe.Count("SetGlobalTextureMatrixName: Invalid empty matrixName"), 1);
            Shader.SetGlobalTexGenMode("_NoSuchTexture", TexGenMode.SphereMap);
            Shader.SetGlobalTextureMatrixName("_NoSuchTexture", "_Matrix");
            t.Equal("names no global texture has do nothing", CameraProbe.Count("SetGlobal"), 2);
            CameraProbe.UseLinearColorSpace(true);
            Shader.SetGlobalColor("_GlobalTint", new Color(0.5f, 0.5f, 0.5f, 1f));
            t.Exact("a global colour is stored as given in linear space", CameraProbe.GlobalVector("_GlobalTint"), new Vector4(0.5f, 0.5f, 0.5f, 1f));
            Material linear = NewMaterial("Linear");
            linear.SetColor("_Color", new Color(0.5f, 0.25f, 0.75f, 0.5f));
            Color back = linear.GetColor("_Color");
            t.True("a material colour comes back through the conversions " + back,
                   Mathf.Abs(back.r - 0.5f) < 1e-3f && Mathf.Abs(back.g - 0.25f) < 1e-3f && Mathf.Abs(back.b - 0.75f) < 1e-3f && back.a == 0.5f);
            CameraProbe.UseLinearColorSpace(false);
            Shader.SetGlobalFloat("_GlobalAmount", 2f);
            Shader.SetGlobalTexture("_GlobalTexture", CameraProbe.NewTexture(2, 2));
            Shader.SetGlobalMatrix("_GlobalMatrix", Matrix4x4.Identity);

            t.True("an unknown shader", Shader.Find("No/Such Shader") == null);
            Shader shader = Shader.Find("Unlit/Transparent");
            t.True("is supported", shader.isSupported);
            t.Equal("its queue", shader.renderQueue, 3000);
            shader.maximumLOD = 150;
            t.Equal("its maximum LOD", shader.maximumLOD, 150);
            int global = Shader.globalMaximumLOD;
            Shader.globalMaximumLOD = 300;
            t.Equal("the global one", Shader.globalMaximumLOD, 300);
            Shader.globalMaximumLOD = global;
            CameraProbe.ClearLog();
            t.True("a built-in name of another class", Shader.FindBuiltin("Arial.ttf") == null);
            t.Equal("is logged", CameraProbe.Count("The resource Arial.ttf could not be loaded from the resource file!"), 1);
            t.True("an unknown built-in name", Shader.FindBuiltin("No Such Resource") == null);
            t.Equal("is not", CameraProbe.Count("could not be loaded"), 1);
            yield return null;
        }
    }
}
