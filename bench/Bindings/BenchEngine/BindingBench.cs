using System.Runtime.CompilerServices;

namespace TamsoEngine
{
    // A value struct laid out as the engine's three-float vector.
    public struct BindingBenchVector
    {
        public float x;
        public float y;
        public float z;
    }

    // Managed loops over the benchmarked calls and over empty managed methods of the same shape;
    // each returns a sum so that no call can be left out.
    public partial class BindingBench
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static BindingBenchVector EmptyGetter(Transform transform)
        {
            return new BindingBenchVector();
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static int EmptyMeasure(string text)
        {
            return 0;
        }

        public static float EmptyGetterLoop(Transform transform, int count)
        {
            float sum = 0.0f;
            for (int i = 0; i < count; i++)
                sum += EmptyGetter(transform).x;
            return sum;
        }

        public static float WrappedGetterLoop(Transform transform, int count)
        {
            float sum = 0.0f;
            for (int i = 0; i < count; i++)
                sum += transform.benchPosition.x;
            return sum;
        }

        public static float UnwrappedGetterLoop(Transform transform, int count)
        {
            float sum = 0.0f;
            for (int i = 0; i < count; i++)
                sum += transform.benchPositionUnwrapped.x;
            return sum;
        }

        public static int EmptyStaticLoop(string text, int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += EmptyMeasure(text);
            return sum;
        }

        public static int WrappedStaticLoop(string text, int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += Measure(text);
            return sum;
        }

        public static int UnwrappedStaticLoop(string text, int count)
        {
            int sum = 0;
            for (int i = 0; i < count; i++)
                sum += MeasureUnwrapped(text);
            return sum;
        }
    }
}
