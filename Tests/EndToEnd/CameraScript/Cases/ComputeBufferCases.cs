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
    }
}
