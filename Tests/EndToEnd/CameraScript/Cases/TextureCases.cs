using System;
using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The texture calls of scripts: creation, pixels of 2D textures, cube maps and volume textures.
    public static class TextureCases
    {
        const string NotReadable = "Texture 'Locked' is not readable, the texture memory can not be accessed from scripts. " +
                                   "You can make the texture readable in the Texture Import Settings.";
        const string InvalidParameters = "Failed to create texture because of invalid parameters.";

        static Texture2D NewTexture(int width, int height, TextureFormat format)
        {
            Texture2D texture = new Texture2D(width, height, format, false);
            texture.filterMode = FilterMode.Point;
            return texture;
        }

        // Sizes up to 10000 a side; new pixels hold the byte 205.
        public static IEnumerator Creation(CaseTable t)
        {
            CameraProbe.ClearLog();
            t.Raises<TamsoException>("width 10001", InvalidParameters, () => new Texture2D(10001, 4));
            t.Equal("logs the range", CameraProbe.Count("Texture has out of range width / height"), 1);
            Texture2D widest = new Texture2D(10000, 1, TextureFormat.Alpha8, false);
            t.Equal("10000 is accepted", widest.width, 10000);
            Object.DestroyImmediate(widest);
            Texture2D fresh = NewTexture(2, 2, TextureFormat.RGBA32);
            Color32 first = fresh.GetPixels32()[0];
            t.True("new pixels hold 205", first.r == 205 && first.g == 205 && first.b == 205 && first.a == 205);
            t.Equal("the format", fresh.format, TextureFormat.RGBA32);
            t.Equal("no mip maps", fresh.mipmapCount, 1);
            t.Equal("a full chain", new Texture2D(16, 4).mipmapCount, 5);
            t.Exact("the texel size", fresh.texelSize, new Vector2(0.5f, 0.5f));
            t.Raises<Exception>("width cannot be set", () => fresh.width = 3);
            t.Raises<Exception>("nor height", () => fresh.height = 3);
            fresh.wrapMode = TextureWrapMode.Clamp;
            fresh.anisoLevel = 4;
            fresh.mipMapBias = 0.5f;
            t.Equal("the wrap mode", fresh.wrapMode, TextureWrapMode.Clamp);
            t.Equal("the filter", fresh.filterMode, FilterMode.Point);
            t.Equal("the anisotropy", fresh.anisoLevel, 4);
            t.Exact("the bias", fresh.mipMapBias, 0.5f);
            yield return null;
        }

        // One pixel: wrapped or clamped coordinates, channels held within 0..1 and rounded.
        public static IEnumerator Pixels(CaseTable t)
        {
            Texture2D texture = NewTexture(4, 4, TextureFormat.RGBA32);
            Color red = new Color(1f, 0f, 0f, 1f);
            texture.SetPixel(-1, 0, red);
            t.Exact("a repeating texture wraps -1 to 3", texture.GetPixel(3, 0), red);
            texture.wrapMode = TextureWrapMode.Clamp;
            Color green = new Color(0f, 1f, 0f, 1f);
            texture.SetPixel(-1, 0, green);
            t.Exact("a clamped one writes the edge", texture.GetPixel(0, 0), green);
            texture.SetPixel(1, 1, new Color(1.2f, -0.5f, 0.5f, 1f));
            Color32 stored = texture.GetPixels32()[5];
            t.True("255, 0, 128, 255", stored.r == 255 && stored.g == 0 && stored.b == 128 && stored.a == 255);
            texture.SetPixels32(new Color32[16]);
            texture.SetPixel(2, 2, new Color(1f, 1f, 1f, 1f));
            t.Exact("a bilinear sample between texels", texture.GetPixelBilinear(2.5f / 4f, 2f / 4f).r, 0.5f);
            yield return null;
        }

        // Blocks and whole levels, and their refusals.
        public static IEnumerator Blocks(CaseTable t)
        {
            Texture2D texture = new Texture2D(16, 4, TextureFormat.RGBA32, true);
            t.Equal("level 3 of 16 x 4 is 2 x 1", texture.GetPixels(3).Length, 2);
            t.Equal("GetPixels32 shifts 40 by 31", texture.GetPixels32(40).Length, 1);
            CameraProbe.ClearLog();
            t.Equal("GetPixels shifts 40 by 8: 1 x 1", texture.GetPixels(40).Length, 1);
            t.Equal("of a level the texture lacks", CameraProbe.Count("Invalid mip level"), 1);
            CameraProbe.ClearLog();
            t.Equal("width 0 gives an empty array", texture.GetPixels(0, 0, 0, 5, 0).Length, 0);
            t.Equal("and logs nothing", CameraProbe.LogText(), "");
            Color[] zeros = texture.GetPixels(0, 0, blockW: 2, blockH: 2, level: texture.mipmapCount);
            t.Equal("a level past the chain", CameraProbe.Count("Invalid mip level"), 1);
            t.True("gives zeros of the block", zeros.Length == 4 && zeros[0].r == 0f && zeros[3].a == 0f);
            CameraProbe.ClearLog();
            t.Equal("a negative block is refused before its array", texture.GetPixels(0, 0, -3, 2, 0).Length, 0);
            t.Equal("logged", CameraProbe.Count("Width and height must be positive"), 1);
            t.Equal("a block outside the level", texture.GetPixels(10, 0, 100000, 100000, 0).Length, 0);
            t.Equal("logged with its sums", CameraProbe.Count("Texture rectangle is out of bounds (0 + 100000 > 4)"), 1);
            CameraProbe.ClearLog();
            Color[] past = texture.GetPixels(14, 0, 4, 4, 0);
            t.True("a block reaching past the edge gives zeros of its size", past.Length == 16 && past[0].a == 0f && past[15].r == 0f);
            t.Equal("logged once", CameraProbe.Count("Texture rectangle is out of bounds (14 + 4 > 16)"), 1);

            Color32[] level = new Color32[64];
            level[0] = new Color32(1, 2, 3, 4);
            texture.SetPixels32(colors: level, level: 0);
            Color32[] shortLevel = new Color32[63];
            shortLevel[0] = new Color32(9, 9, 9, 9);
            CameraProbe.ClearLog();
            texture.SetPixels32(shortLevel);
            t.Equal("one colour short changes nothing", texture.GetPixels32()[0].r, (byte)1);
            t.Equal("and logs nothing", CameraProbe.LogText(), "");
            texture.SetPixels(1, 1, blockW: 2, blockH: 2, colors: new Color[] { Color.Red, Color.Red, Color.Red, Color.Red }, level: 0);
            t.Exact("a block is written", texture.GetPixel(2, 2), Color.Red);
            texture.SetPixels(0, 0, 2, 2, new Color[3]);
            t.Equal("a short array is refused", CameraProbe.Count("Array size must be at least width*height"), 1);
            yield return null;
        }

        // A texture without the readable flag refuses its pixels to scripts.
        public static IEnumerator Readable(CaseTable t)
        {
            Texture2D texture = NewTexture(4, 4, TextureFormat.RGBA32);
            texture.name = "Locked";
            texture.Apply(false, true);
            t.Raises<TamsoException>("GetPixel", NotReadable, () => texture.GetPixel(0, 0));
            t.Raises<TamsoException>("SetPixel", NotReadable, () => texture.SetPixel(0, 0, Color.Red));
            t.Raises<TamsoException>("GetPixels", NotReadable, () => texture.GetPixels());
            t.Raises<TamsoException>("GetPixels32", NotReadable, () => texture.GetPixels32());
            t.Raises<TamsoException>("EncodeToPNG", NotReadable, () => texture.EncodeToPNG());
            t.Raises<TamsoException>("Apply", NotReadable, () => texture.Apply());
            CameraProbe.ClearLog();
            texture.Compress(true);
            t.Equal("Compress logs", CameraProbe.Count("Texture 'Locked' is not readable, Compress will not work. You can make the texture readable in the Texture Import Settings."), 1);
            t.True("Resize refuses", !texture.Resize(8, 8, TextureFormat.RGBA32, mipmap: false));
            t.Equal("logged", CameraProbe.Count("Texture is not readable."), 1);

            Texture2D open = NewTexture(4, 4, TextureFormat.RGBA32);
            open.SetPixel(0, 0, Color.Red);
            open.Compress(false);
            t.Exact("Compress on a readable texture changes nothing", open.GetPixel(0, 0), Color.Red);
            t.Equal("nor its format", open.format, TextureFormat.RGBA32);
            t.True("Resize to a compressed format is refused", !open.Resize(8, 8, TextureFormat.DXT1, false));
            t.Equal("logged", CameraProbe.Count("Can't resize to a compressed texture format"), 1);
            t.True("Resize keeps the format", open.Resize(8, 2) && open.width == 8 && open.format == TextureFormat.RGBA32);
            yield return null;
        }

        // Raw data of exactly the image size, all levels; one byte short raises before copying.
        public static IEnumerator RawData(CaseTable t)
        {
            Texture2D texture = NewTexture(2, 2, TextureFormat.RGBA32);
            byte[] bytes = new byte[16];
            for (int i = 0; i < bytes.Length; i++)
                bytes[i] = (byte)(i + 1);
            texture.LoadRawTextureData(bytes);
            Color32 first = texture.GetPixels32()[0];
            t.True("the bytes are copied", first.r == 1 && first.a == 4 && texture.GetPixels32()[3].a == 16);
            byte[] shortBytes = new byte[15];
            t.Raises<TamsoException>("one byte short", "LoadRawTextureData: not enough data provided (will result in overread).",
                                     () => texture.LoadRawTextureData(shortBytes));
            t.Equal("changes nothing", texture.GetPixels32()[0].r, (byte)1);

            CameraProbe.ClearLog();
            t.True("bytes neither decoder takes fail", !texture.LoadImage(new byte[] { 1, 2, 3 }));
            t.Equal("with the failure logged", CameraProbe.Count("Could not load the image into the texture: the data is neither a decodable JPEG nor PNG"), 1);
            t.True("and leave the 8 x 8 placeholder", texture.width == 8 && texture.height == 8 && texture.format == TextureFormat.RGB24);
            Color32[] placeholder = texture.GetPixels32();
            t.True("a red question mark on white", placeholder[0].r == 255 && placeholder[0].g == 255 && placeholder[0].b == 255 &&
                   placeholder[3].r == 255 && placeholder[3].g == 0 && placeholder[3].b == 0 &&
                   placeholder[2 * 8 + 3].g == 255 && placeholder[7 * 8 + 2].g == 0 && placeholder[7 * 8 + 6].g == 255);
            yield return null;
        }

        // The PNG of a 2 x 2 texture decodes back to its pixels.
        public static IEnumerator Encoding(CaseTable t)
        {
            Texture2D texture = NewTexture(2, 2, TextureFormat.RGBA32);
            Color32[] pixels = { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 128), new Color32(0, 0, 255, 255), new Color32(10, 20, 30, 40) };
            texture.SetPixels32(pixels);
            byte[] png = texture.EncodeToPNG();
            t.True("a PNG signature", png != null && png.Length > 8 && png[1] == (byte)'P' && png[2] == (byte)'N');
            Texture2D decoded = new Texture2D(1, 1);
            t.True("decodes", decoded.LoadImage(png));
            t.True("to the size", decoded.width == 2 && decoded.height == 2);
            Color32[] back = decoded.GetPixels32();
            bool same = true;
            for (int i = 0; i < 4; i++)
                same = same && back[i].r == pixels[i].r && back[i].g == pixels[i].g && back[i].b == pixels[i].b && back[i].a == pixels[i].a;
            t.True("to the same pixels", same);
            yield return null;
        }

        // Unreadable inputs are logged once each and left out; the rest are packed.
        public static IEnumerator Packing(CaseTable t)
        {
            Texture2D a = NewTexture(8, 8, TextureFormat.RGBA32);
            Texture2D b = NewTexture(8, 8, TextureFormat.RGBA32);
            b.Apply(rebuildMips: false, releaseMemoryCopy: true);
            Texture2D c = NewTexture(8, 8, TextureFormat.RGBA32);
            c.Apply(false, true);
            Texture2D atlas = new Texture2D(1, 1);
            CameraProbe.ClearLog();
            Rect[] rects = atlas.PackTextures(new Texture2D[] { a, b, c }, 0);
            t.Equal("one log per unreadable input", CameraProbe.Count("Texture atlas needs textures to have Readable flag set!"), 2);
            t.True("a rectangle per input", rects != null && rects.Length == 3);
            t.True("the readable one is packed", rects[0].width > 0f);
            t.Exact("the others are not", rects[1], new Rect(0f, 0f, 0f, 0f));
            t.True("within 2048", atlas.width <= 2048 && atlas.height <= 2048);
            Texture2D small = new Texture2D(1, 1);
            t.True("the arguments by name", small.PackTextures(new Texture2D[] { a }, padding: 0, maxSize: 64, releaseMemoryCopy: false) != null);
            t.True("the atlas kept within maxSize", small.width <= 64 && small.height <= 64);
            yield return null;
        }

        // Reading the screen back while screen reads are forbidden raises.
        public static IEnumerator ScreenReads(CaseTable t)
        {
            Texture2D texture = NewTexture(4, 4, TextureFormat.RGB24);
            CameraProbe.AllowScreenReads(false);
            t.Raises<System.Security.SecurityException>("forbidden",
                "Reading from the screen is not allowed when you have used a downloaded texture without proper crossdomain.xml authorization",
                () => texture.ReadPixels(new Rect(0f, 0f, 4f, 4f), 0, 0));
            CameraProbe.AllowScreenReads(true);
            RenderTexture target = new RenderTexture(4, 4, 0);
            RenderTexture.active = target;
            CameraProbe.ClearLog();
            texture.ReadPixels(new Rect(0f, 0f, 4f, 4f), 0, 0);
            t.Equal("allowed into a render texture", CameraProbe.LogText(), "");
            texture.ReadPixels(new Rect(0f, 0f, 4f, 4f), destX: 4, destY: 0, rebuildMips: false);
            t.Equal("out of bounds", CameraProbe.Count("Trying to read pixels out of bounds"), 1);
            // A rectangle past the int range reads as far as the texture goes: no size of it is
            // taken for a negative one.
            CameraProbe.ClearLog();
            texture.ReadPixels(new Rect(0f, 0f, 3e9f, 1e30f), 0, 0);
            t.Equal("a rectangle wider than the int range", CameraProbe.LogText(), "");
            RenderTexture.active = null;
            yield return null;
        }

        // Cube maps of power-of-two faces, volume textures up to 1024 a side.
        public static IEnumerator CubesAndVolumes(CaseTable t)
        {
            CameraProbe.ClearLog();
            t.Raises<TamsoException>("a face of 48", InvalidParameters, () => new Cubemap(48, TextureFormat.RGBA32, false));
            t.Equal("is not a power of two", CameraProbe.Count("Texture has non-power of two size"), 1);
            Cubemap cube = new Cubemap(64, TextureFormat.RGBA32, true);
            t.Equal("64 is accepted", cube.width, 64);
            cube.SetPixel(CubemapFace.NegativeY, 3, 4, Color.Red);
            t.Exact("a face's pixel", cube.GetPixel(CubemapFace.NegativeY, 3, 4), Color.Red);
            t.Near("not another face's", cube.GetPixel(CubemapFace.PositiveY, 3, 4).r, 205f / 255f, 2);
            t.Equal("a face at level 2", cube.GetPixels(face: CubemapFace.PositiveX, level: 2).Length, 256);
            CameraProbe.ClearLog();
            Color[] past = cube.GetPixels(CubemapFace.PositiveX, 9);
            t.Equal("past the chain", CameraProbe.Count("Invalid mip level"), 1);
            t.True("zeros of the level's size", past.Length == 1 && past[0].a == 0f);

            Cubemap flat = new Cubemap(4, TextureFormat.RGBA32, false);
            flat.SetPixel(CubemapFace.PositiveX, 3, 0, Color.Red);
            CameraProbe.ClearLog();
            flat.SmoothEdges(width: 2);
            t.Exact("smoothing without mip maps changes nothing", flat.GetPixel(CubemapFace.PositiveX, 3, 0), Color.Red);
            t.Equal("and logs nothing", CameraProbe.LogText(), "");

            Texture3D line = new Texture3D(1024, 1, 1, TextureFormat.ARGB32, false);
            t.Equal("1024 x 1 x 1 is accepted", line.width, 1024);
            CameraProbe.ClearLog();
            t.Raises<TamsoException>("2048", InvalidParameters, () => new Texture3D(2048, 1, 1, TextureFormat.ARGB32, false));
            t.Equal("is out of range", CameraProbe.Count("Texture3D has out of range width / height / depth"), 1);
            t.Raises<TamsoException>("3 x 4 x 4", InvalidParameters, () => new Texture3D(3, 4, 4, TextureFormat.ARGB32, false));
            t.Equal("is not a power of two", CameraProbe.Count("Texture3D has non-power of two size"), 1);
            Texture3D volume = new Texture3D(2, 2, 2, TextureFormat.ARGB32, false);
            t.Equal("the depth", volume.depth, 2);
            Color[] texels = new Color[8];
            texels[7] = Color.Red;
            volume.SetPixels(colors: texels, level: 0);
            volume.Apply(rebuildMips: false);
            t.Exact("the level is written", volume.GetPixels(level: 0)[7], Color.Red);
            CameraProbe.ClearLog();
            volume.SetPixels(new Color[7]);
            t.Equal("a short array is refused", CameraProbe.Count("Array size must be at least width*height"), 1);
            t.Exact("and changes nothing", volume.GetPixels()[7], Color.Red);
            yield return null;
        }
    }
}
