namespace TamsoEngine
{
    // The array forms of the indexed input queries, shared by Input and the older iPhoneInput.
    internal static class InputArrays
    {
        // A new array of the first count entries, read one by one.
        public static T[] Read<T>(int count, System.Func<int, T> read)
        {
            T[] result = new T[count];
            for (int i = 0; i < count; i++)
                result[i] = read(i);
            return result;
        }

        // The same over a list the sensor thread may start anew after the count was read: the
        // array then ends with the last entry still there.
        public static T[] ReadWhileThere<T>(int count, System.Func<int, T> read)
        {
            T[] result = new T[count];
            for (int i = 0; i < count; i++)
            {
                try
                {
                    result[i] = read(i);
                }
                catch (TamsoException)
                {
                    System.Array.Resize(ref result, i);
                    break;
                }
            }
            return result;
        }
    }
}
