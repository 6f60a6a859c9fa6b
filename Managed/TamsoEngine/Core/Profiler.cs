namespace TamsoEngine
{
    // The profiler of a build without one; the memory totals are the engine's own.
    public sealed partial class Profiler
    {
        public static void BeginSample(string name)
        {
            BeginSampleOnly(name);
        }
    }
}
