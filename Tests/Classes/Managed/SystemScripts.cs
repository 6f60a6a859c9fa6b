using System;
using System.Globalization;
using System.Reflection;
using TamsoEngine;

namespace TamsoAppTests
{
    // Device facts and displays as scripts read them, reported as text.
    public static class SystemReader
    {
        static string Join(params object[] values)
        {
            string[] texts = new string[values.Length];
            for (int i = 0; i < values.Length; i++)
                texts[i] = Convert.ToString(values[i], CultureInfo.InvariantCulture);
            return string.Join("|", texts);
        }

        public static string FixedFacts()
        {
            return Join(SystemInfo.graphicsPixelFillrate, SystemInfo.deviceType, SystemInfo.supportsVertexPrograms,
                        SystemInfo.supportsAccelerometer, SystemInfo.supportsLocationService);
        }

        public static string DeviceFacts()
        {
            return Join(SystemInfo.operatingSystem, SystemInfo.processorType, SystemInfo.processorCount, SystemInfo.systemMemorySize,
                        SystemInfo.deviceModel, SystemInfo.deviceName, SystemInfo.deviceUniqueIdentifier);
        }

        public static string GraphicsFacts()
        {
            return Join(SystemInfo.graphicsDeviceName, SystemInfo.graphicsDeviceVendor, SystemInfo.graphicsDeviceVersion,
                        SystemInfo.graphicsDeviceID, SystemInfo.graphicsDeviceVendorID, SystemInfo.graphicsMemorySize,
                        SystemInfo.graphicsShaderLevel, SystemInfo.maxTextureSize, SystemInfo.npotSupport);
        }

        // Render textures, the render targets and formats ARGB32, Depth, an unknown number and a
        // negative one.
        public static string RenderTargets()
        {
            return Join(SystemInfo.supportsRenderTextures, SystemInfo.supportedRenderTargetCount,
                        SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGB32),
                        SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.Depth),
                        SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)99),
                        SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)(-1)),
                        SystemInfo.supportsRenderToCubemap);
        }

        static IntPtr NativeDisplay(Display display)
        {
            return (IntPtr)typeof(Display).GetField("nativeDisplay", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(display);
        }

        // The number of displays, the main one's handle, its extents.
        public static string Displays()
        {
            Display main = Display.main;
            return Join(Display.displays.Length, NativeDisplay(main).ToInt64(), main.nativeWidth, main.nativeHeight,
                        main.renderWidth, main.renderHeight);
        }

        static int s_Updates;

        static void CountUpdate()
        {
            s_Updates++;
        }

        public static string ListenForDisplayUpdates()
        {
            s_Updates = 0;
            Display.onDisplaysUpdated -= CountUpdate;
            Display.onDisplaysUpdated += CountUpdate;
            return "";
        }

        public static string DisplayUpdates()
        {
            return s_Updates.ToString(CultureInfo.InvariantCulture);
        }
    }
}
