using System;
using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The camera calls of scripts over cameras of the player's scene.
    public static class CameraCases
    {
        static Camera NewCamera(string name, float depth)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.position = new Vector3(0f, 0f, -10f);
            Camera camera = gameObject.AddComponent<Camera>();
            camera.depth = depth;
            return camera;
        }

        // A set aspect survives a new rectangle; after ResetAspect the rectangle sets it again.
        public static IEnumerator Aspect(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            Rect full = camera.pixelRect;
            t.Near("the aspect of the pixel rectangle", camera.aspect, full.width / full.height, 2);
            camera.aspect = 2f;
            camera.rect = new Rect(0f, 0f, 0.5f, 1f);
            t.Exact("a set aspect stays", camera.aspect, 2f);
            t.Exact("the new rectangle", camera.rect, new Rect(0f, 0f, 0.5f, 1f));
            t.Near("the pixel rectangle follows it", camera.pixelWidth, full.width * 0.5f, 2);
            camera.ResetAspect();
            t.Near("ResetAspect takes the rectangle's", camera.aspect, full.width * 0.5f / full.height, 2);
            camera.rect = new Rect(0f, 0f, 1f, 1f);
            t.Near("then follows the rectangle", camera.aspect, full.width / full.height, 2);
            camera.rect = new Rect(0f, 0f, 1f, 0f);
            t.Exact("1 for a rectangle without height", camera.aspect, 1f);
            camera.pixelRect = new Rect(0f, 0f, full.width * 0.25f, full.height);
            t.Near("a pixel rectangle sets the normalized one", camera.rect.width, 0.25f, 2);
            yield return null;
        }

        // Only enabled cameras are in the render order; a new depth moves an enabled camera at once.
        public static IEnumerator Order(CaseTable t)
        {
            Camera first = NewCamera("First", 0f);
            Camera second = NewCamera("Second", 1f);
            Camera disabled = NewCamera("Disabled", 2f);
            disabled.enabled = false;
            disabled.depth = -5f;
            t.Exact("a disabled camera keeps the value", disabled.depth, -5f);
            Camera[] cameras = Camera.allCameras;
            t.True("the enabled cameras by depth", cameras.Length == 2 && cameras[0] == first && cameras[1] == second);
            second.depth = -1f;
            cameras = Camera.allCameras;
            t.True("the new depth goes first", cameras.Length == 2 && cameras[0] == second && cameras[1] == first);
            disabled.enabled = true;
            cameras = Camera.allCameras;
            t.True("enabled at its depth", cameras.Length == 3 && cameras[0] == disabled);
            yield return null;
        }

        // The main camera is the enabled one tagged "MainCamera".
        public static IEnumerator Main(CaseTable t)
        {
            t.True("none without a tagged camera", Camera.main == null);
            Camera camera = NewCamera("Main", 0f);
            camera.gameObject.tag = "MainCamera";
            t.True("the tagged camera", Camera.main == camera);
            camera.enabled = false;
            t.True("null when it is disabled", Camera.main == null);
            yield return null;
        }

        public static IEnumerator LayerCullDistances(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            t.Equal("one distance per layer", camera.layerCullDistances.Length, 32);
            t.Raises<ArgumentNullException>("null", () => camera.layerCullDistances = null);
            t.Exact("which keeps the distances", camera.layerCullDistances[3], 0f);
            foreach (int length in new int[] { 31, 33 })
                t.Raises<TamsoException>(length + " distances", " Array needs to contain exactly 32 floats for layerCullDistances.",
                                         () => camera.layerCullDistances = new float[length]);
            float[] distances = new float[32];
            for (int i = 0; i < 32; i++)
                distances[i] = i * 10f;
            camera.layerCullDistances = distances;
            distances[5] = -1f;
            float[] stored = camera.layerCullDistances;
            t.Exact("copied in", stored[5], 50f);
            t.Exact("every one", stored[31], 310f);
            stored[6] = -1f;
            t.Exact("and out", camera.layerCullDistances[6], 60f);
            yield return null;
        }

        // Viewport to screen scales by the pixel rectangle and keeps z; screen to viewport undoes it.
        public static IEnumerator Conversions(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            Rect pixels = camera.pixelRect;
            Vector3 middle = new Vector3(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 7f);
            t.Near("viewport to screen", camera.ViewportToScreenPoint(new Vector3(0.5f, 0.5f, 7f)), middle, 1e-3f);
            t.Near("screen to viewport", camera.ScreenToViewportPoint(middle), new Vector3(0.5f, 0.5f, 7f), 1e-6f);
            Vector3 ahead = camera.ViewportToWorldPoint(new Vector3(0.5f, 0.5f, 7f));
            t.Near("the middle of the viewport 7 ahead", ahead, new Vector3(0f, 0f, -3f), 1e-4f);
            t.Near("and back to the screen", camera.WorldToScreenPoint(ahead), middle, 1e-2f);
            t.Near("and to the viewport", camera.WorldToViewportPoint(ahead), new Vector3(0.5f, 0.5f, 7f), 1e-4f);
            Ray ray = camera.ViewportPointToRay(new Vector3(0.5f, 0.5f, 0f));
            t.Near("a ray through the middle", ray.direction, new Vector3(0f, 0f, 1f), 1e-5f);

            camera.rect = new Rect(0f, 0f, 0f, 0f);
            Ray none = camera.ScreenPointToRay(new Vector3(10f, 10f, 0f));
            t.Near("without a viewport a ray starts at the camera", none.origin, new Vector3(0f, 0f, -10f), 1e-6f);
            t.Near("and points along z", none.direction, new Vector3(0f, 0f, 1f), 0f);
            t.Near("and no point unprojects", camera.ScreenToWorldPoint(new Vector3(10f, 10f, 5f)), new Vector3(0f, 0f, 0f), 0f);
            yield return null;
        }

        // What the device and the camera allow of the rendering path and of HDR.
        public static IEnumerator Paths(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            camera.orthographic = true;
            camera.renderingPath = RenderingPath.DeferredLighting;
            t.Equal("stored as set", camera.renderingPath, RenderingPath.DeferredLighting);
            RenderingPath forward = SystemInfo.graphicsShaderLevel < 20 ? RenderingPath.VertexLit : RenderingPath.Forward;
            t.Equal("an orthographic camera renders forward", camera.actualRenderingPath, forward);
            camera.hdr = false;
            t.True("no HDR when it is off", !camera.hdr);
            t.True("every object passes the filter", camera.IsFiltered(camera.gameObject));
            yield return null;
        }

        // Calls given nothing to work on log and do nothing.
        public static IEnumerator Refusals(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            CameraProbe.ClearLog();
            t.True("no cube map", !camera.RenderToCubemap((Cubemap)null));
            t.True("no cube render texture", !camera.RenderToCubemap((RenderTexture)null, 1));
            t.Equal("each logged", CameraProbe.Count("Cubemap must not be null"), 2);
            foreach (int count in new int[] { 0, 5 })
            {
                CameraProbe.ClearLog();
                camera.SetTargetBuffers(new RenderBuffer[count], new RenderBuffer());
                t.Equal(count + " colour buffers", CameraProbe.Count("Invalid color buffer count for SetTargetBuffers"), 1);
            }
            CameraProbe.ClearLog();
            camera.fieldOfView = 33f;
            camera.CopyFrom(null);
            t.Equal("no camera to copy", CameraProbe.Count("Camera to copy from must not be null"), 1);
            t.Exact("nothing copied", camera.fieldOfView, 33f);
            Camera other = NewCamera("Other", 0f);
            other.fieldOfView = 45f;
            other.transform.position = new Vector3(1f, 2f, 3f);
            camera.CopyFrom(other);
            t.Exact("the settings copied", camera.fieldOfView, 45f);
            t.Near("and the place", camera.transform.position, new Vector3(1f, 2f, 3f), 0f);
            yield return null;
        }

        static bool Near(int pixel, int r, int g, int b)
        {
            int[] got = { (pixel >> 24) & 0xFF, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF };
            int[] wanted = { r, g, b };
            for (int i = 0; i < 3; ++i)
                if (Math.Abs(got[i] - wanted[i]) > 2)
                    return false;
            return true;
        }

        // A camera rendering from a script into a render texture the script made clears it to its
        // background colour; a plain render texture is no cube to render into.
        public static IEnumerator RenderIntoTexture(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            camera.enabled = false;
            RenderTexture texture = new RenderTexture(32, 16, 24);
            t.Equal("the width asked for", texture.width, 32);
            t.Equal("the height asked for", texture.height, 16);
            t.Equal("a 24-bit depth buffer", texture.depth, 24);
            camera.targetTexture = texture;
            camera.cullingMask = 0;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = new Color(1f, 0.5f, 0f, 1f);
            camera.Render();
            int corner = CameraProbe.ReadPixel(texture, 0, 0);
            int far = CameraProbe.ReadPixel(texture, 31, 15);
            t.True("cleared to the background " + corner.ToString("X8"), Near(corner, 255, 128, 0));
            t.True("over the whole texture " + far.ToString("X8"), Near(far, 255, 128, 0));
            camera.backgroundColor = new Color(0f, 0f, 1f, 1f);
            camera.Render();
            t.True("and again to a new colour", Near(CameraProbe.ReadPixel(texture, 16, 8), 0, 0, 255));
            CameraProbe.ClearLog();
            t.True("no cube to render into", !camera.RenderToCubemap(texture, 63));
            t.Equal("logged", CameraProbe.Count("Render texture must be a cubemap"), 1);
            camera.targetTexture = null;
            Object.Destroy(texture);
            yield return null;
        }

        // The second names read and write their originals; the screen's size through any camera.
        public static IEnumerator Aliases(CaseTable t)
        {
            Camera camera = NewCamera("MainCamera", 0f);
            camera.gameObject.tag = "MainCamera";
            camera.fieldOfViewAlias = 45f;
            t.Exact("field of view", camera.fieldOfView, 45f);
            camera.fieldOfView = 50f;
            t.Exact("read back", camera.fieldOfViewAlias, 50f);
            camera.nearClipPlaneAlias = 0.5f;
            camera.farClipPlaneAlias = 500f;
            t.Exact("near plane", camera.nearClipPlane, 0.5f);
            t.Exact("far plane", camera.farClipPlane, 500f);
            camera.orthographicAlias = true;
            t.True("orthographic", camera.orthographic && camera.orthographicAlias);
            t.True("main", Camera.mainAlias == Camera.main && Camera.main == camera);
            t.Exact("the screen's width", camera.GetScreenWidth(), (float)Screen.width);
            t.Exact("and height", camera.GetScreenHeight(), (float)Screen.height);

            camera.orthographic = false;
            Rect full = camera.pixelRect;
            camera.rect = new Rect(0f, 0f, 0.5f, 1f);
            t.Exact("half the window", camera.pixelRect, new Rect(0f, 0f, full.width * 0.5f, full.height));
            t.Near("a point in the camera's plane", camera.WorldToScreenPoint(new Vector3(1f, 0f, -10f)), new Vector3(0f, 0f, 0f), 0f);
            t.Near("z 0 unprojects to the camera", camera.ScreenToWorldPoint(new Vector3(10f, 10f, 0f)), new Vector3(0f, 0f, -10f), 1e-5f);
            t.True("null passes the filter", camera.IsFiltered(null));
            t.True("a fresh array each read", camera.layerCullDistances != camera.layerCullDistances);
            t.True("mask 0 renders nothing yet succeeds", camera.RenderToCubemap(new Cubemap(16, TextureFormat.RGB24, false), 0));
            yield return null;
        }

        // Drawing on demand: SetupCurrent(null) leaves no current camera.
        public static IEnumerator Current(CaseTable t)
        {
            Camera camera = NewCamera("Camera", 0f);
            Camera.SetupCurrent(camera);
            t.True("the camera set up is current", Camera.current == camera);
            Camera.SetupCurrent(null);
            t.True("none after null", Camera.current == null);
            yield return null;
        }
    }
}
