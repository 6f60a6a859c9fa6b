namespace TamsoEngine
{
    // Compute kernels with their parameters; the device runs them where it supports compute.
    public sealed partial class ComputeShader : Object
    {
        public void SetFloats(string name, params float[] values)
        {
            Internal_SetFloats(name, values);
        }

        public void SetInts(string name, params int[] values)
        {
            Internal_SetInts(name, values);
        }
    }
}
