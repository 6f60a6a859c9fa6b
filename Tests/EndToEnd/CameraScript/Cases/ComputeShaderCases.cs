using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Compute shaders over the probe's shader (CameraProbeBodies.h tells its layout): the block of
    // constants holds "Globals" in words 0..3 and "Extra" in words 4..11. This device has no
    // compute support, so nothing is ever dispatched.
    public static class ComputeShaderCases
    {
        static int Bits(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0);
        }

        static void Words(CaseTable t, string name, ComputeShader shader, int[] expected)
        {
            int[] words = CameraProbe.ComputeConstants(shader);
            t.Equal(name + ": words", words.Length, expected.Length);
            for (int i = 0; i < words.Length && i < expected.Length; i++)
                t.Equal(name + ": word " + i, words[i], expected[i]);
        }

        public static IEnumerator Kernels(CaseTable t)
        {
            ComputeShader shader = CameraProbe.NewComputeShader();
            t.Equal("the first kernel", shader.FindKernel("CSMain"), 0);
            t.Equal("the second", shader.FindKernel("CSClear"), 1);
            t.Equal("an unknown name", shader.FindKernel("CSMissing"), -1);
            t.Equal("no name", shader.FindKernel(""), -1);
            yield return null;
        }

        // Each parameter of the name is written buffer by buffer; one the value does not fit in ends
        // the call.
        public static IEnumerator Values(CaseTable t)
        {
            ComputeShader shader = CameraProbe.NewComputeShader();
            Words(t, "a new shader", shader, new int[12]);
            shader.SetVector("tint", new Vector4(1f, 2f, 3f, 4f));
            Words(t, "a vector past the end of the first buffer", shader, new int[12]);
            t.Equal("leaves every buffer clean", CameraProbe.ComputeDirtyMask(shader), 0);

            shader.SetInt("count", 7);
            t.Equal("an int marks its buffer", CameraProbe.ComputeDirtyMask(shader), 1);
            shader.SetFloat("speed", 2.5f);
            t.Equal("a name in both buffers marks both", CameraProbe.ComputeDirtyMask(shader), 3);
            shader.SetFloats("weights", 1f, 2f, 3f);
            shader.SetFloats("weights", 5f, 6f, 7f, 8f);
            shader.SetInts("missing", 9);
            int[] expected = new int[12];
            expected[0] = Bits(2.5f);
            expected[1] = 7;
            expected[8] = Bits(2.5f);
            expected[9] = Bits(1f);
            expected[10] = Bits(2f);
            expected[11] = Bits(3f);
            Words(t, "the values", shader, expected);

            shader.SetFloat("tint", 0.5f);
            expected[3] = Bits(0.5f);
            expected[4] = Bits(0.5f);
            Words(t, "a float fits where the vector did not", shader, expected);
            yield return null;
        }

        public static IEnumerator Bindings(CaseTable t)
        {
            ComputeShader shader = CameraProbe.NewComputeShader();
            Texture texture = CameraProbe.NewTexture(4, 4);
            shader.SetTexture(0, "Result", texture);
            t.Equal("the kernel's texture", CameraProbe.ComputeKernelTexture(shader, 0), CameraProbe.TextureID(texture));
            shader.SetTexture(2, "Result", texture);
            shader.SetTexture(-1, "Result", texture);
            t.Raises<NullReferenceException>("no texture", "", () => shader.SetTexture(0, "Result", null));

            ComputeBuffer buffer = new ComputeBuffer(4, 16);
            shader.SetBuffer(0, "Input", buffer);
            t.Equal("the kernel's input buffer", CameraProbe.ComputeKernelBuffer(shader, 0), CameraProbe.ComputeBufferID(buffer));
            shader.SetBuffer(5, "Input", buffer);
            t.Raises<NullReferenceException>("no buffer", "", () => shader.SetBuffer(0, "Input", null));
            buffer.Release();
            t.Raises<NullReferenceException>("a released buffer", "", () => shader.SetBuffer(0, "Input", buffer));
            yield return null;
        }

        public static IEnumerator Dispatches(CaseTable t)
        {
            ComputeShader shader = CameraProbe.NewComputeShader();
            shader.SetFloat("speed", 1f);
            CameraProbe.ClearLog();
            shader.Dispatch(0, 8, 8, 1);
            shader.Dispatch(2, 1, 1, 1);
            t.Equal("every dispatch logs", CameraProbe.Count("Platform does not support compute shaders"), 2);
            t.Equal("and nothing is used", CameraProbe.ComputeDirtyMask(shader), 3);
            TamsoEngine.Object.DestroyImmediate(shader);
            t.Raises<NullReferenceException>("a destroyed shader", "", () => shader.FindKernel("CSMain"));
            yield return null;
        }
    }
}
