using System;

// Sorts 64-bit keys as signed numbers, carrying an item with each key, one byte at a time from
// the lowest; keys that tie keep their order. A byte that every key shares costs one counting
// pass and no move.
public static class Kit2dTileKeySort
{
    const int Radix = 256;
    const ulong SignBit = 0x8000000000000000UL;

    public static void Sort(long[] keys, int[] items)
    {
        int n = keys.Length;
        if (n < 2)
            return;
        ulong[] from = new ulong[n], to = new ulong[n];
        for (int i = 0; i < n; i++)
            from[i] = (ulong)keys[i] ^ SignBit;
        int[] fromItems = items, toItems = new int[n];
        int[] starts = new int[Radix];
        for (int shift = 0; shift < 64; shift += 8)
        {
            Array.Clear(starts, 0, Radix);
            for (int i = 0; i < n; i++)
                starts[(int)(from[i] >> shift) & (Radix - 1)]++;
            if (starts[(int)(from[0] >> shift) & (Radix - 1)] == n)
                continue;
            int sum = 0;
            for (int d = 0; d < Radix; d++)
            {
                int count = starts[d];
                starts[d] = sum;
                sum += count;
            }
            for (int i = 0; i < n; i++)
            {
                int slot = starts[(int)(from[i] >> shift) & (Radix - 1)]++;
                to[slot] = from[i];
                toItems[slot] = fromItems[i];
            }
            ulong[] keptKeys = from;
            from = to;
            to = keptKeys;
            int[] keptItems = fromItems;
            fromItems = toItems;
            toItems = keptItems;
        }
        for (int i = 0; i < n; i++)
            keys[i] = (long)(from[i] ^ SignBit);
        if (fromItems != items)
            Array.Copy(fromItems, items, n);
    }
}
