using System;
using TamsoEngine;

namespace TamsoTests
{
    // Layer names over the built-in layer table, and the mask's conversions.
    public static class LayerCases
    {
        public static void Names(CaseTable t)
        {
            t.Text("layer 0 is named", LayerMask.LayerToName(0), "Default");
            t.Text("an unnamed layer has an empty name", LayerMask.LayerToName(31), "");
            foreach (int layer in new[] { 32, -1, int.MinValue })
            {
                ObjectProbe.ClearLog();
                t.Text("layer " + layer + " has no name", LayerMask.LayerToName(layer), "");
                t.True("and is refused", ObjectProbe.LogText().StartsWith("Layer index out of bounds"));
            }

            t.Equal("a layer by its name", LayerMask.NameToLayer("Default"), 0);
            t.Equal("names with spaces", LayerMask.NameToLayer("Ignore Raycast"), 2);
            t.Equal("letter case counts", LayerMask.NameToLayer("default"), -1);
            t.Equal("an unknown name", LayerMask.NameToLayer("Nowhere"), -1);
            t.Equal("an empty name", LayerMask.NameToLayer(""), -1);
        }

        public static void Masks(CaseTable t)
        {
            foreach (int bits in new[] { 0, 1, unchecked((int)0x80000000), -1, 0x12345678 })
            {
                LayerMask mask = bits;
                int back = mask;
                t.Equal("the mask " + bits + " comes back", back, bits);
                t.Equal("and is its value", mask.value, bits);
            }
            LayerMask set = new LayerMask();
            set.value = 1 << 31;
            t.Equal("setting the value keeps bit 31", (int)set, int.MinValue);
        }
    }
}
