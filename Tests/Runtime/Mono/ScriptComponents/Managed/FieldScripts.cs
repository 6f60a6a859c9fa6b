using System;
using System.Collections.Generic;
using TamsoEngine;

namespace TamsoTests
{
    public enum ByteEnum : byte { A, B, C }
    public enum IntEnum { X, Y = 7 }
    public enum ShortEnum : short { P, Q }

    public struct CustomStruct
    {
        public int a;
    }

    [Serializable]
    public class Nested
    {
        public int value = 5;
        public string label = "n";
        public Nested same;
    }

    // One field of each rule, in declaration order.
    public class FieldRulesScript : MonoBehaviour
    {
        public bool flag = true;
        public byte small = 7;
        public int number = 42;
        public float ratio = 0.5f;
        public double precise = 2.5;
        public string text = "abc";
        public long skippedLong = 1;
        public Dictionary<int, int> skippedDictionary = new Dictionary<int, int>();
        public CustomStruct skippedStruct;
        public ShortEnum skippedEnum = ShortEnum.Q;
        public ByteEnum byteEnum = ByteEnum.C;
        public IntEnum intEnum = IntEnum.Y;
        private int hidden = 3;
        [SerializeField] private int shown = 9;
        protected int guarded = 1;
        public static int shared = 4;
        public const int constant = 5;
        public readonly int fixedValue = 6;
        [NonSerialized] public int transient = 8;
        public TextAsset asset;
        public Transform anchor;
        public Nested nested;
        public Action callback;
        public string missingText;

        public int Hidden { get { return hidden + guarded; } }
        public int Shown { get { return shown; } }
    }

    // One field of each engine value type.
    public class EngineStructsScript : MonoBehaviour
    {
        public Vector3 position = new Vector3(1, 2, 3);
        public Vector2 offset;
        public Vector4 tangent;
        public Rect area = new Rect(5, 6, 7, 8);
        public Quaternion rotation;
        public Matrix4x4 matrix;
        public Bounds bounds;
        public Color tint;
        public Color32 packed = new Color32(1, 2, 3, 4);
        public LayerMask mask;
    }

    public class ScriptBase : MonoBehaviour
    {
        public int baseValue = 1;
    }

    [SerializePrivateVariables]
    public class PrivateFieldsScript : ScriptBase
    {
        private int secret = 2;
        public int Secret { get { return secret; } }
    }

    [Serializable] public class Level9 { public int value = 9; }
    [Serializable] public class Level8 { public int value = 8; public Level9 next; public int after = 8; }
    [Serializable] public class Level7 { public int value = 7; public Level8 next; public int after = 7; }
    [Serializable] public class Level6 { public int value = 6; public Level7 next; public int after = 6; }
    [Serializable] public class Level5 { public int value = 5; public Level6 next; public int after = 5; }
    [Serializable] public class Level4 { public int value = 4; public Level5 next; public int after = 4; }
    [Serializable] public class Level3 { public int value = 3; public Level4 next; public int after = 3; }
    [Serializable] public class Level2 { public int value = 2; public Level3 next; public int after = 2; }
    [Serializable] public class Level1 { public int value = 1; public Level2 next; public int after = 1; }

    public class DeepScript : MonoBehaviour
    {
        public Level1 first;
    }

    [Serializable]
    public class Item
    {
        public int weight;
    }

    public class BoolArrayScript : MonoBehaviour
    {
        public bool[] flags = new bool[] { true, false, true, true, false };
    }

    public class FloatListScript : MonoBehaviour
    {
        public List<float> values = MakeValues();

        static List<float> MakeValues()
        {
            List<float> values = new List<float>(16);
            values.Add(1.5f);
            values.Add(2.5f);
            values.Add(3.5f);
            return values;
        }
    }

    public class NullArrayScript : MonoBehaviour
    {
        public int[] numbers;
        public List<int> list;
    }

    public class StringArrayScript : MonoBehaviour
    {
        public string[] words = new string[] { "a", null };
    }

    public class SkippedArraysScript : MonoBehaviour
    {
        public double[] doubles = new double[] { 1.0 };
        public int[][] jagged = new int[][] { new int[] { 1 } };
        public List<List<int>> nestedLists = new List<List<int>>();
        public ShortEnum[] shortEnums = new ShortEnum[] { ShortEnum.P };
    }

    public class ItemListScript : MonoBehaviour
    {
        public List<Item> items = new List<Item>();
        public Item[] holes = new Item[2];

        public void FillOne() { Fill(1); }
        public void FillTwo() { Fill(2); }
        public void FillThree() { Fill(3); }

        void Fill(int count)
        {
            items.Clear();
            for (int i = 0; i < count; ++i)
            {
                Item item = new Item();
                item.weight = 10 + i;
                items.Add(item);
            }
        }
    }

    public class ReferenceScript : MonoBehaviour
    {
        public TextAsset first;
        public TextAsset second;
        public TextAsset[] many;
        public ReferenceScript peer;
    }

    // A script asset: its fields transfer as a component's do.
    public class FieldAsset : ScriptableObject
    {
        public int count = 3;
        public string title = "asset";
        public List<int> values = new List<int>();
        public TextAsset source;

        public void Fill()
        {
            values.Add(7);
            values.Add(8);
        }
    }
}
