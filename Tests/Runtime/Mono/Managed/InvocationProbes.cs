using System;
using System.Runtime.CompilerServices;

namespace TamsoTests
{
    public class ProbeImplementation : IProbe
    {
        public void Probe()
        {
        }
    }

    public class Invoked
    {
        public int constructed;

        public Invoked()
        {
            constructed = 7;
        }

        public static int Add(int a, int b)
        {
            return a + b;
        }

        public static string Describe(AbstractBase value)
        {
            return "base";
        }

        public static int TakesProbe(IProbe probe)
        {
            return 1;
        }

        public static void Throw()
        {
            Nested();
        }

        static void Nested()
        {
            throw new InvalidOperationException("boom");
        }

        public bool IsTrue()
        {
            return true;
        }

        public static string Echo(string text)
        {
            return text;
        }
    }

    public class Derived : AbstractBase
    {
    }

    public class OnlyParameterizedConstructor
    {
        public int constructed;

        public OnlyParameterizedConstructor(int value)
        {
            constructed = value;
        }
    }

    public static class WrapperProbe
    {
        // Bound by the tests to a native function that resolves the wrapper.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ResolveInstanceID(TamsoEngine.Object wrapper);
    }
}
