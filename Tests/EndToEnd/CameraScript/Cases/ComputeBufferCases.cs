using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The compute buffers of scripts; this device has no compute support, so their data goes nowhere.
    public static class ComputeBufferCases
    {
        public static IEnumerator Lifetime(CaseTable t)
        {
            ComputeBuffer buffer = new ComputeBuffer(4, 8);
            t.Equal("the count", buffer.count, 4);
            t.Equal("the stride", buffer.stride, 8);
            buffer.SetData(new float[100]);
            buffer.SetData(new byte[3]);
            buffer.GetData(new int[2]);
            ComputeBuffer counter = new ComputeBuffer(2, 4, ComputeBufferType.Counter);
            ComputeBuffer.CopyCount(buffer, counter, 0);
            ComputeBuffer.CopyCount(counter, buffer, 4);
            ComputeBuffer.CopyCount(null, buffer, 0);
            buffer.Release();
            t.Raises<NullReferenceException>("the count of a released buffer", "", () => { int count = buffer.count; });
            t.Raises<NullReferenceException>("its stride", "", () => { int stride = buffer.stride; });
            t.Raises<NullReferenceException>("its data", "", () => buffer.SetData(new float[1]));
            buffer.Release();
            t.True("a second release does nothing", true);
            counter.Dispose();
            yield return null;
        }

        struct Pair
        {
            public int id;
            public float weight;
        }

        struct Named
        {
            public int id;
            public string name;
        }

        // Raw bytes never land on a managed reference.
        public static IEnumerator Elements(CaseTable t)
        {
            ComputeBuffer buffer = new ComputeBuffer(4, 8);
            buffer.SetData(new Pair[4]);
            buffer.GetData(new Pair[4]);
            buffer.SetData(null);
            buffer.GetData(null);
            t.Raises<ArgumentException>("strings are refused", () => buffer.SetData(new string[2]));
            t.Raises<ArgumentException>("as are records holding one", () => buffer.GetData(new Named[2]));
            t.Raises<ArgumentException>("and objects", () => buffer.SetData(new object[2]));
            buffer.Dispose();
            yield return null;
        }

        // The collector's finalizers hand their buffers to the main thread, which releases them at
        // the next frame.
        public static IEnumerator Collected(CaseTable t)
        {
            int before = CameraProbe.LiveComputeBuffers();
            MakeGarbage(20);
            t.Equal("twenty buffers live", CameraProbe.LiveComputeBuffers(), before + 20);
            for (int attempt = 0; attempt < 10 && CameraProbe.LiveComputeBuffers() > before; attempt++)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
                yield return null;
            }
            t.Equal("the finalizers released them", CameraProbe.LiveComputeBuffers(), before);
            t.Equal("nothing waits", CameraProbe.QueuedComputeBufferReleases(), 0);

            ComputeBuffer disposed = new ComputeBuffer(1, 4);
            disposed.Dispose();
            disposed.Dispose();
            t.Equal("a disposed buffer is gone at once", CameraProbe.LiveComputeBuffers(), before);
        }

        static void MakeGarbage(int count)
        {
            for (int i = 0; i < count; i++)
                new ComputeBuffer(2, 4).SetData(new int[2]);
        }

        // Materials and the global sheet take the device buffer, none for null or a released one.
        public static IEnumerator ShaderBuffers(CaseTable t)
        {
            ComputeBuffer buffer = new ComputeBuffer(4, 16);
            int id = CameraProbe.ComputeBufferID(buffer);
            t.True("the buffer has a device buffer", id != 0);
            Material material = new Material(Shader.Find("Unlit/Transparent"));
            material.SetBuffer("_Points", buffer);
            t.Equal("the material's buffer", CameraProbe.MaterialBuffer(material, "_Points"), id);
            Shader.SetGlobalBuffer("_GlobalPoints", buffer);
            t.Equal("the global buffer", CameraProbe.GlobalBuffer("_GlobalPoints"), id);
            buffer.Release();
            material.SetBuffer("_Points", buffer);
            t.Equal("a released buffer sets none", CameraProbe.MaterialBuffer(material, "_Points"), 0);
            Shader.SetGlobalBuffer("_GlobalPoints", null);
            t.Equal("as does null", CameraProbe.GlobalBuffer("_GlobalPoints"), 0);
            yield return null;
        }
    }
}
