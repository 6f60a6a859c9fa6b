using System;
using System.Collections.Generic;
using System.Globalization;
using TamsoEngine;

namespace TamsoTests
{
    // The checks of one table of cases. Each check is one case; a case whose result differs from
    // its expectation adds a line naming it. Managed results are compared exactly (bit for bit,
    // NaN matching NaN); native ones within a few units in the last place or a stated tolerance.
    public sealed class CaseTable
    {
        private readonly List<string> failures = new List<string>();

        public int Cases { get; private set; }
        public string[] Failures { get { return failures.ToArray(); } }

        public void Exact(string name, float actual, float expected)
        {
            Check(name, SameBits(actual, expected), Text(actual), Text(expected));
        }

        public void Exact(string name, Vector2 actual, Vector2 expected)
        {
            Check(name, SameBits(actual.x, expected.x) && SameBits(actual.y, expected.y), Text(actual.x, actual.y),
                  Text(expected.x, expected.y));
        }

        public void Exact(string name, Vector3 actual, Vector3 expected)
        {
            Check(name, SameBits(actual.x, expected.x) && SameBits(actual.y, expected.y) && SameBits(actual.z, expected.z),
                  Text(actual.x, actual.y, actual.z), Text(expected.x, expected.y, expected.z));
        }

        public void Exact(string name, Vector4 actual, Vector4 expected)
        {
            Check(name, SameBits(actual.x, expected.x) && SameBits(actual.y, expected.y) && SameBits(actual.z, expected.z)
                        && SameBits(actual.w, expected.w),
                  Text(actual.x, actual.y, actual.z, actual.w), Text(expected.x, expected.y, expected.z, expected.w));
        }

        public void Exact(string name, Quaternion actual, Quaternion expected)
        {
            Exact(name, new Vector4(actual.x, actual.y, actual.z, actual.w), new Vector4(expected.x, expected.y, expected.z, expected.w));
        }

        public void Exact(string name, Color actual, Color expected)
        {
            Exact(name, new Vector4(actual.r, actual.g, actual.b, actual.a), new Vector4(expected.r, expected.g, expected.b, expected.a));
        }

        public void Exact(string name, Matrix4x4 actual, Matrix4x4 expected)
        {
            bool same = true;
            for (int i = 0; i < 16; i++)
                same = same && SameBits(actual[i], expected[i]);
            Check(name, same, Text(Elements(actual)), Text(Elements(expected)));
        }

        public void Exact(string name, Rect actual, Rect expected)
        {
            Exact(name, new Vector4(actual.x, actual.y, actual.width, actual.height),
                  new Vector4(expected.x, expected.y, expected.width, expected.height));
        }

        public void Exact(string name, Bounds actual, Bounds expected)
        {
            Exact(name + " center", actual.center, expected.center);
            Exact(name + " extents", actual.extents, expected.extents);
        }

        // Integers, booleans, bytes and other values compared with Equals.
        public void Equal<T>(string name, T actual, T expected)
        {
            Check(name, actual.Equals(expected), actual.ToString(), expected.ToString());
        }

        // Texts compared exactly, null matching only null.
        public void Text(string name, string actual, string expected)
        {
            Check(name, actual == expected, Quoted(actual), Quoted(expected));
        }

        public void True(string name, bool condition)
        {
            Check(name, condition, condition.ToString(), "True");
        }

        // Native results: at most ulps representable floats apart.
        public void Near(string name, float actual, float expected, int ulps)
        {
            Check(name, UlpsApart(actual, expected) <= ulps, Text(actual), Text(expected) + " within " + ulps + " ulps");
        }

        public void Near(string name, Vector3 actual, Vector3 expected, float tolerance)
        {
            Check(name, Within(actual.x, expected.x, tolerance) && Within(actual.y, expected.y, tolerance)
                        && Within(actual.z, expected.z, tolerance),
                  Text(actual.x, actual.y, actual.z), Text(expected.x, expected.y, expected.z) + " within " + Text(tolerance));
        }

        public void Near(string name, Quaternion actual, Quaternion expected, float tolerance)
        {
            Check(name, Within(actual.x, expected.x, tolerance) && Within(actual.y, expected.y, tolerance)
                        && Within(actual.z, expected.z, tolerance) && Within(actual.w, expected.w, tolerance),
                  Text(actual.x, actual.y, actual.z, actual.w),
                  Text(expected.x, expected.y, expected.z, expected.w) + " within " + Text(tolerance));
        }

        public void Near(string name, Matrix4x4 actual, Matrix4x4 expected, float tolerance)
        {
            bool near = true;
            for (int i = 0; i < 16; i++)
                near = near && Within(actual[i], expected[i], tolerance);
            Check(name, near, Text(Elements(actual)), Text(Elements(expected)) + " within " + Text(tolerance));
        }

        public void Raises<TException>(string name, Action action) where TException : Exception
        {
            string raised = "nothing";
            try
            {
                action();
            }
            catch (TException)
            {
                raised = null;
            }
            catch (Exception exception)
            {
                raised = exception.GetType().FullName;
            }
            Check(name, raised == null, raised, typeof(TException).FullName);
        }

        // The exception of the type with exactly the message.
        public void Raises<TException>(string name, string message, Action action) where TException : Exception
        {
            string raised = "nothing";
            try
            {
                action();
            }
            catch (TException exception)
            {
                raised = exception.Message == message ? null : typeof(TException).FullName + " " + Quoted(exception.Message);
            }
            catch (Exception exception)
            {
                raised = exception.GetType().FullName;
            }
            Check(name, raised == null, raised, typeof(TException).FullName + " " + Quoted(message));
        }

        private static string Quoted(string text)
        {
            return text == null ? "null" : "\"" + text + "\"";
        }

        private void Check(string name, bool passed, string actual, string expected)
        {
            Cases++;
            if (!passed)
                failures.Add(name + ": " + actual + ", expected " + expected);
        }

        private static bool SameBits(float actual, float expected)
        {
            if (float.IsNaN(expected))
                return float.IsNaN(actual);
            return BitConverter.SingleToInt32Bits(actual) == BitConverter.SingleToInt32Bits(expected);
        }

        private static bool Within(float actual, float expected, float tolerance)
        {
            return Math.Abs((double)actual - expected) <= tolerance;
        }

        // The count of floats between the two, on one ordered scale across zero.
        private static long UlpsApart(float actual, float expected)
        {
            if (float.IsNaN(actual) || float.IsNaN(expected))
                return float.IsNaN(actual) && float.IsNaN(expected) ? 0 : long.MaxValue;
            return Math.Abs(Ordered(actual) - Ordered(expected));
        }

        private static long Ordered(float value)
        {
            int bits = BitConverter.SingleToInt32Bits(value);
            return bits < 0 ? int.MinValue - (long)bits : bits;
        }

        // In memory order.
        private static float[] Elements(Matrix4x4 m)
        {
            float[] elements = new float[16];
            for (int i = 0; i < 16; i++)
                elements[i] = m[i];
            return elements;
        }

        private static string Text(params float[] values)
        {
            string[] texts = new string[values.Length];
            for (int i = 0; i < values.Length; i++)
                texts[i] = values[i].ToString("R", CultureInfo.InvariantCulture);
            return values.Length == 1 ? texts[0] : "(" + string.Join(", ", texts) + ")";
        }
    }

    // Runs one table, a static method taking a CaseTable, by its class and method name.
    public static class CaseTables
    {
        // The failure lines; a table that raises or checks nothing fails too.
        public static string[] Run(string className, string tableName)
        {
            CaseTable table = new CaseTable();
            Type type = Type.GetType("TamsoTests." + className);
            System.Reflection.MethodInfo method = type != null ? type.GetMethod(tableName) : null;
            if (method == null)
                return new[] { "no table " + className + "." + tableName };
            try
            {
                method.Invoke(null, new object[] { table });
            }
            catch (System.Reflection.TargetInvocationException raised)
            {
                List<string> lines = new List<string>(table.Failures);
                lines.Add("the table raised " + raised.InnerException);
                return lines.ToArray();
            }
            if (table.Cases == 0)
                return new[] { "the table checked no case" };
            return table.Failures;
        }
    }
}
