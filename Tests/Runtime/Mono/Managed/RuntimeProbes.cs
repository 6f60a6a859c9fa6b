namespace TamsoTests
{
    // Float evaluation: a sum kept in a register holds double precision, a stored one is rounded.
    public static class FloatProbe
    {
        public static float SumThenSubtract(float a, float b)
        {
            return (a + b) - a;
        }

        public static float StoreThenSubtract(float a, float b)
        {
            float sum = a + b;
            return sum - a;
        }
    }

    public class Generic<T>
    {
        public T value;

        public static void Method<U>(U argument)
        {
        }
    }

    public abstract class AbstractBase
    {
    }

    public interface IProbe
    {
        void Probe();
    }
}
