using System;
using TamsoEngine;

namespace TamsoTests
{
    // The camera-texture calls as a script makes them.
    public static class WebCamCalls
    {
        // "name front" per device, joined by "|".
        public static string Devices()
        {
            WebCamDevice[] devices = WebCamTexture.devices;
            string[] names = new string[devices.Length];
            for (int i = 0; i < devices.Length; ++i)
                names[i] = devices[i].name + " " + devices[i].isFrontFacing;
            return string.Join("|", names);
        }

        public static WebCamTexture Make(string device, int width, int height, int fps)
        {
            return new WebCamTexture(device, width, height, fps);
        }

        public static WebCamTexture MakeDefault()
        {
            return new WebCamTexture();
        }

        // "deviceName requestedWidth requestedHeight requestedFPS"
        public static string Requested(WebCamTexture texture)
        {
            return texture.deviceName + " " + texture.requestedWidth + " " + texture.requestedHeight + " " +
                   texture.requestedFPS.ToString("R");
        }

        public static void Play(WebCamTexture texture)
        {
            texture.Play();
        }

        public static void Stop(WebCamTexture texture)
        {
            texture.Stop();
        }

        public static void MarkNonReadable(WebCamTexture texture)
        {
            texture.MarkNonReadable();
        }

        public static bool DidUpdate(WebCamTexture texture)
        {
            return texture.didUpdateThisFrame;
        }

        public static void SetWrapMode(WebCamTexture texture, int mode)
        {
            texture.wrapMode = (TextureWrapMode)mode;
        }

        public static Color Pixel(WebCamTexture texture, int x, int y)
        {
            return texture.GetPixel(x, y);
        }

        // The length, then each colour's channels times 255, joined by spaces.
        public static string Pixels(WebCamTexture texture, int x, int y, int width, int height)
        {
            Color[] pixels = texture.GetPixels(x, y, width, height);
            string text = pixels.Length.ToString();
            foreach (Color pixel in pixels)
                text += " " + Math.Round(pixel.r * 255) + "," + Math.Round(pixel.g * 255) + "," + Math.Round(pixel.b * 255) + "," +
                        Math.Round(pixel.a * 255);
            return text;
        }

        // "null", or the length and the first colour's bytes.
        public static string Pixels32(WebCamTexture texture, int length)
        {
            Color32[] pixels = length < 0 ? texture.GetPixels32() : texture.GetPixels32(new Color32[length]);
            if (pixels == null)
                return "null";
            return pixels.Length + " " + pixels[0].r + "," + pixels[0].g + "," + pixels[0].b + "," + pixels[0].a;
        }

        public static string PlayRaising(WebCamTexture texture)
        {
            try
            {
                texture.Play();
                return "";
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ":" + e.Message;
            }
        }
    }
}
