using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The render-texture calls of scripts: the pool of temporaries, the settings and their refusals,
    // creation under the device's limits and the active target.
    public static class RenderTextureCases
    {
        // The default colour mode follows the project's colour space: in linear space a texture
        // made or borrowed with it holds sRGB data (any format but the device's default HDR one,
        // which a device without half-float targets makes its default format). The two-argument
        // GetTemporary asks for no depth buffer, the default format (7) and one sample.
        public static IEnumerator ColourSpaces(CaseTable t)
        {
            // RGB565, which no device here takes for its default or HDR format.
            const RenderTextureFormat format = (RenderTextureFormat)4;
            CameraProbe.UseLinearColorSpace(true);
            try
            {
                t.True("a new texture of the default mode in linear space is sRGB",
                       new RenderTexture(8, 8, 0, format, RenderTextureReadWrite.Default).sRGB);
                t.True("one of the linear mode is not", !new RenderTexture(8, 8, 0, format, RenderTextureReadWrite.Linear).sRGB);
                RenderTexture borrowed = RenderTexture.GetTemporary(8, 8, 0, format, RenderTextureReadWrite.Default);
                t.True("and a temporary one of the default mode is", borrowed.sRGB);
                RenderTexture.ReleaseTemporary(borrowed);
                RenderTexture plain = RenderTexture.GetTemporary(256, 256);
                t.Equal("GetTemporary(256, 256) has no depth", plain.depth, 0);
                t.Equal("and one sample", plain.antiAliasing, 1);
                RenderTexture.ReleaseTemporary(plain);
                t.True("it is what the pool lends for the default format and mode",
                       RenderTexture.GetTemporary(256, 256, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 1) == plain);
                RenderTexture.ReleaseTemporary(plain);
            }
            finally
            {
                CameraProbe.UseLinearColorSpace(false);
            }
            t.True("in gamma space the default mode is not sRGB", !new RenderTexture(8, 8, 0, format, RenderTextureReadWrite.Default).sRGB);
            yield return null;
        }

        // Temporaries are lent, come back for an identical request and expire unused.
        public static IEnumerator Pool(CaseTable t)
        {
            RenderTexture first = RenderTexture.GetTemporary(32, 32);
            RenderTexture second = RenderTexture.GetTemporary(32, 32);
            t.True("two requests give two textures", first != null && second != null && first != second);
            t.True("named after the pool's count", first.name.StartsWith("TempBuffer "));
            t.Equal("without depth", first.depth, 0);
            t.Equal("with one sample", first.antiAliasing, 1);
            RenderTexture.ReleaseTemporary(first);
            RenderTexture again = RenderTexture.GetTemporary(32, 32);
            t.True("a released one comes back", again == first);
            RenderTexture.ReleaseTemporary(again);
            RenderTexture.ReleaseTemporary(second);
            for (int step = 0; step < 15; step++)
                CameraProbe.ExpireTemporaries();
            t.True("kept for 15 expiry steps", first != null);
            CameraProbe.ExpireTemporaries();
            t.True("destroyed at the 16th", first == null && second == null);

            t.True("3 samples give null", RenderTexture.GetTemporary(32, 32, 0, RenderTextureFormat.Default, RenderTextureReadWrite.Default, 3) == null);
            Camera camera = new GameObject("Camera").AddComponent<Camera>();
            Camera.SetupCurrent(camera);
            RenderTexture sized = RenderTexture.GetTemporary(0, 0);
            t.True("width 0 takes the current camera's size", sized != null && sized.width == (int)camera.pixelWidth && sized.height == (int)camera.pixelHeight);
            Camera.SetupCurrent(null);
            RenderTexture.ReleaseTemporary(sized);

            RenderTexture made = new RenderTexture(16, 16, 0);
            CameraProbe.ClearLog();
            RenderTexture.ReleaseTemporary(made);
            t.Equal("a constructed one is not the pool's", CameraProbe.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
            t.True("and stays alive", made != null);
            RenderTexture.ReleaseTemporary(null);
            yield return null;
        }

        // Depth bits, anti-aliasing, power-of-two and the refusals once created.
        public static IEnumerator Settings(CaseTable t)
        {
            RenderTexture texture = new RenderTexture(100, 64, 24);
            int[,] depths = { { 15, 16 }, { 17, 24 }, { 8, 16 }, { -1, 0 } };
            for (int i = 0; i < depths.GetLength(0); i++)
            {
                texture.depth = depths[i, 0];
                t.Equal("depth " + depths[i, 0], texture.depth, depths[i, 1]);
            }
            t.True("100 x 64 is not a power of two", !texture.isPowerOfTwo);
            texture.isPowerOfTwo = true;
            t.True("setting it changes nothing", !texture.isPowerOfTwo);
            texture.width = 0;
            t.True("width 0 counts as a power of two", new RenderTexture(0, 64, 0).isPowerOfTwo);
            texture.width = 100;
            CameraProbe.ClearLog();
            texture.antiAliasing = 3;
            t.Equal("3 samples are refused", CameraProbe.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
            texture.antiAliasing = 2;
            t.Equal("2 are taken", texture.antiAliasing, 2);
            texture.antiAliasing = 1;
            t.True("a linear texture never is sRGB", !new RenderTexture(8, 8, 0, RenderTextureFormat.ARGB32, RenderTextureReadWrite.Linear).sRGB);

            t.True("created", texture.Create() && texture.IsCreated());
            CameraProbe.ClearLog();
            texture.width = 50;
            t.Equal("a created texture keeps its width", texture.width, 100);
            t.Equal("logged", CameraProbe.Count("Resizing of render texture that is loaded not supported!"), 1);
            texture.depth = 24;
            t.Equal("and its depth", CameraProbe.Count("Setting depth of render texture that is loaded not supported!"), 1);
            texture.isCubemap = true;
            t.True("and its dimension", !texture.isCubemap && CameraProbe.Count("Setting dimension of already created render texture is not supported!") == 1);
            texture.DiscardContents();
            texture.DiscardContents(true, false);
            texture.MarkRestoreExpected();
            t.True("discarding and marking keep the surfaces", texture.IsCreated());
            texture.Release();
            t.True("released", !texture.IsCreated());
            texture.width = 50;
            t.Equal("then the width is taken", texture.width, 50);

            RenderTexture fresh = new RenderTexture(8, 8, 16);
            RenderBuffer color = fresh.colorBuffer;
            t.True("reading the colour buffer creates the surfaces", fresh.IsCreated());
            RenderBuffer depth = fresh.depthBuffer;
            t.True("names the texture's surfaces", !color.Equals(new RenderBuffer()) && !depth.Equals(new RenderBuffer()));
            Object.DestroyImmediate(fresh);
            t.True("a destroyed texture's buffer is the screen's", fresh.colorBuffer.Equals(new RenderBuffer()));
            yield return null;
        }

        // Sizes the device refuses: halved while a power of two, else refused.
        public static IEnumerator Limits(CaseTable t)
        {
            CameraProbe.LimitRenderTextureSize(2048);
            RenderTexture odd = new RenderTexture(3000, 3000, 0);
            CameraProbe.ClearLog();
            t.True("3000 x 3000 fails", !odd.Create());
            t.Equal("as too large", CameraProbe.Count("RenderTexture.Create failed: requested size is too large."), 1);
            RenderTexture large = new RenderTexture(4096, 4096, 0);
            t.True("4096 x 4096 is created", large.Create());
            t.True("at 2048 x 2048", large.width == 2048 && large.height == 2048);
            large.Release();
            CameraProbe.LimitRenderTextureSize(0);
            yield return null;
        }

        // The active target; releasing it forgets it.
        public static IEnumerator Active(CaseTable t)
        {
            RenderTexture texture = new RenderTexture(8, 8, 0);
            t.True("the screen at first", RenderTexture.active == null);
            RenderTexture.active = texture;
            t.True("the texture", RenderTexture.active == texture);
            CameraProbe.ClearLog();
            texture.Release();
            t.Equal("releasing it is logged", CameraProbe.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
            t.True("and makes the screen active", RenderTexture.active == null);
            t.True("render textures are on", RenderTexture.enabled);
            t.Exact("no half-texel offset", texture.GetTexelOffset(), new Vector2(0f, 0f));
            yield return null;
        }
    }
}
