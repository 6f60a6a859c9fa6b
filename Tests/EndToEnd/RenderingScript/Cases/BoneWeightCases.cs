using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // BoneWeight's equality and hash, all managed.
    public static class BoneWeightCases
    {
        static BoneWeight Weight(float w0, int b0, int b1)
        {
            BoneWeight weight = new BoneWeight();
            weight.weight0 = w0;
            weight.weight1 = 1f - w0;
            weight.boneIndex0 = b0;
            weight.boneIndex1 = b1;
            return weight;
        }

        public static IEnumerator Equality(CaseTable t)
        {
            BoneWeight a = Weight(0.5f, 1, 2);
            BoneWeight near = a;
            near.weight0 = 0.5f + 1e-7f;
            t.True("weights 1e-7 apart are ==", a == near);
            t.True("but not Equals", !a.Equals(near));
            t.True("nor !=", !(a != near));
            t.True("a record Equals itself", a.Equals(Weight(0.5f, 1, 2)));
            BoneWeight[] others = { Weight(0.5f, 3, 2), Weight(0.5f, 1, 3), a, a };
            others[2].boneIndex2 = 7;
            others[3].boneIndex3 = 7;
            for (int slot = 0; slot < others.Length; slot++)
            {
                t.True("bone index " + slot + " differs: !=", a != others[slot]);
                t.True("bone index " + slot + " differs: not Equals", !a.Equals(others[slot]));
            }
            t.True("not Equals a boxed Vector4", !a.Equals(new Vector4(0.5f, 0.5f, 0f, 0f)));
            t.True("nor null", !a.Equals(null));
            BoneWeight notANumber = a;
            notANumber.weight3 = float.NaN;
            t.True("NaN weights Equal", notANumber.Equals(notANumber));
            yield return null;
        }

        public static IEnumerator Hash(CaseTable t)
        {
            t.Equal("the zero record hashes to 0", new BoneWeight().GetHashCode(), 0);
            BoneWeight a = Weight(0f, 1, 2);
            BoneWeight swapped = Weight(0f, 2, 1);
            t.True("swapping bones 0 and 1 changes the hash", a.GetHashCode() != swapped.GetHashCode());
            BoneWeight one = new BoneWeight();
            one.boneIndex1 = 1;
            t.Equal("bone 1 shifted left 2", one.GetHashCode(), 4);
            one = new BoneWeight();
            one.boneIndex2 = -8;
            t.Equal("bone 2 shifted right 2 with its sign", one.GetHashCode(), -2);
            one = new BoneWeight();
            one.weight0 = 1f;
            t.Equal("the bits of weight 0 shifted left 5", one.GetHashCode(), 0x3F800000 << 5);
            yield return null;
        }
    }
}
