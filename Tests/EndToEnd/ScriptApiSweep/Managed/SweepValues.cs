using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;

namespace ApiSweep
{
    // The kinds of value a careless script hands the engine, and the plain one it would mean.
    public enum ValueKind
    {
        Plain,
        Null,
        Zero,
        MinusOne,
        MaxValue,
        NaN,
        Infinity,
        Empty,
        Destroyed
    }

    // The value of a kind for a parameter type; a kind that means nothing for a type (NaN for a
    // string) gives the plain value, so that argument sets that differ only there count once.
    public sealed class SweepValues
    {
        public static readonly ValueKind[] Kinds = (ValueKind[])Enum.GetValues(typeof(ValueKind));

        readonly SweepTargets targets;

        public SweepValues(SweepTargets targets)
        {
            this.targets = targets;
        }

        public static ValueKind Effective(Type type, ValueKind kind)
        {
            if (type.IsByRef)
                type = type.GetElementType();
            if (kind == ValueKind.Plain)
                return kind;
            if (type == typeof(bool))
                return kind == ValueKind.Zero ? kind : ValueKind.Plain;
            if (IsInteger(type) || type.IsEnum || type == typeof(IntPtr))
                return kind == ValueKind.Zero || kind == ValueKind.MinusOne || kind == ValueKind.MaxValue ? kind : ValueKind.Plain;
            if (type == typeof(float) || type == typeof(double))
                return kind == ValueKind.Null || kind == ValueKind.Empty || kind == ValueKind.Destroyed ? ValueKind.Plain : kind;
            if (type == typeof(string))
                return kind == ValueKind.Null || kind == ValueKind.Empty ? kind : ValueKind.Plain;
            if (type.IsArray)
                return kind;
            if (type == typeof(Type) || type == typeof(object))
                return kind;
            if (typeof(TamsoEngine.Object).IsAssignableFrom(type))
                return kind == ValueKind.Null || kind == ValueKind.Destroyed ? kind : ValueKind.Plain;
            if (type.IsValueType)
                return kind == ValueKind.Null || kind == ValueKind.Empty || kind == ValueKind.Destroyed ? ValueKind.Plain : kind;
            return kind == ValueKind.Null ? kind : ValueKind.Plain;
        }

        public object Make(Type type, ValueKind kind)
        {
            if (type.IsByRef)
                type = type.GetElementType();
            kind = Effective(type, kind);
            if (type == typeof(bool))
                return kind != ValueKind.Zero;
            if (type.IsEnum)
                return EnumValue(type, kind);
            if (IsInteger(type))
                return IntegerValue(type, kind);
            if (type == typeof(IntPtr))
                return kind == ValueKind.MinusOne ? new IntPtr(-1) : kind == ValueKind.MaxValue ? new IntPtr(int.MaxValue) : IntPtr.Zero;
            if (type == typeof(float))
                return (float)RealValue(kind);
            if (type == typeof(double))
                return RealValue(kind);
            if (type == typeof(string))
                return kind == ValueKind.Null ? null : kind == ValueKind.Empty ? "" : "sweep";
            if (type.IsArray)
                return ArrayValue(type, kind);
            if (type == typeof(Type))
                return TypeValue(kind);
            if (type == typeof(object))
                return ObjectValue(kind);
            if (kind == ValueKind.Null && !type.IsValueType)
                return null;
            if (typeof(TamsoEngine.Object).IsAssignableFrom(type))
                return kind == ValueKind.Destroyed ? targets.Destroyed(type) : targets.Live(type);
            if (type == typeof(IEnumerator))
                return Steps();
            if (typeof(Delegate).IsAssignableFrom(type))
                return null;
            if (type.IsValueType)
                return StructValue(type, kind);
            return targets.Live(type);
        }

        public static string Describe(Type[] types, ValueKind[] kinds)
        {
            string[] parts = new string[kinds.Length];
            for (int i = 0; i < kinds.Length; ++i)
                parts[i] = Effective(types[i], kinds[i]).ToString();
            return string.Join(",", parts);
        }

        static bool IsInteger(Type type)
        {
            return type == typeof(int) || type == typeof(uint) || type == typeof(long) || type == typeof(ulong) || type == typeof(short)
                   || type == typeof(ushort) || type == typeof(byte) || type == typeof(sbyte) || type == typeof(char);
        }

        static object IntegerValue(Type type, ValueKind kind)
        {
            long value = kind == ValueKind.Zero ? 0 : kind == ValueKind.MinusOne ? -1 : kind == ValueKind.MaxValue ? int.MaxValue : 1;
            if (type == typeof(int))
                return (int)value;
            if (type == typeof(uint))
                return unchecked((uint)value);
            if (type == typeof(long))
                return kind == ValueKind.MaxValue ? long.MaxValue : value;
            if (type == typeof(ulong))
                return unchecked((ulong)value);
            if (type == typeof(short))
                return kind == ValueKind.MaxValue ? short.MaxValue : (short)value;
            if (type == typeof(ushort))
                return kind == ValueKind.MaxValue ? ushort.MaxValue : unchecked((ushort)value);
            if (type == typeof(byte))
                return kind == ValueKind.MaxValue ? byte.MaxValue : unchecked((byte)value);
            if (type == typeof(sbyte))
                return kind == ValueKind.MaxValue ? sbyte.MaxValue : (sbyte)value;
            return kind == ValueKind.MaxValue ? char.MaxValue : unchecked((char)value);
        }

        static double RealValue(ValueKind kind)
        {
            switch (kind)
            {
                case ValueKind.Zero: return 0.0;
                case ValueKind.MinusOne: return -1.0;
                case ValueKind.MaxValue: return int.MaxValue;
                case ValueKind.NaN: return double.NaN;
                case ValueKind.Infinity: return double.PositiveInfinity;
                default: return 1.0;
            }
        }

        static object EnumValue(Type type, ValueKind kind)
        {
            if (kind == ValueKind.Plain)
            {
                Array defined = Enum.GetValues(type);
                return defined.Length > 0 ? defined.GetValue(0) : Enum.ToObject(type, 0);
            }
            return Enum.ToObject(type, IntegerValue(Enum.GetUnderlyingType(type), kind));
        }

        object ArrayValue(Type type, ValueKind kind)
        {
            if (kind == ValueKind.Null)
                return null;
            Type element = type.GetElementType();
            int rank = type.GetArrayRank();
            int[] lengths = new int[rank];
            for (int i = 0; i < rank; ++i)
                lengths[i] = kind == ValueKind.Empty ? 0 : rank == 1 ? 3 : 2 + i;
            Array array = Array.CreateInstance(element, lengths);
            if (kind == ValueKind.Empty)
                return array;
            ValueKind elementKind = kind == ValueKind.Zero ? ValueKind.Zero : kind;
            int[] index = new int[rank];
            for (int flat = 0; flat < array.Length; ++flat)
            {
                int rest = flat;
                for (int d = rank - 1; d >= 0; --d)
                {
                    index[d] = rest % lengths[d];
                    rest /= lengths[d];
                }
                array.SetValue(Make(element, elementKind), index);
            }
            return array;
        }

        static Type TypeValue(ValueKind kind)
        {
            switch (kind)
            {
                case ValueKind.Null: return null;
                case ValueKind.Zero: return typeof(int);
                case ValueKind.MinusOne: return typeof(MonoBehaviour);
                case ValueKind.MaxValue: return typeof(string);
                case ValueKind.NaN: return typeof(SweepTarget);
                case ValueKind.Infinity: return typeof(Behaviour);
                case ValueKind.Empty: return typeof(TamsoEngine.Object);
                case ValueKind.Destroyed: return typeof(Transform);
                default: return typeof(Component);
            }
        }

        object ObjectValue(ValueKind kind)
        {
            switch (kind)
            {
                case ValueKind.Null: return null;
                case ValueKind.Zero: return 0;
                case ValueKind.MinusOne: return -1;
                case ValueKind.MaxValue: return int.MaxValue;
                case ValueKind.NaN: return float.NaN;
                case ValueKind.Infinity: return float.PositiveInfinity;
                case ValueKind.Empty: return new object[0];
                case ValueKind.Destroyed: return targets.Destroyed(typeof(GameObject));
                default: return "sweep";
            }
        }

        // A value type: the identity it names, if any, for the plain value; else each field of
        // the kind.
        object StructValue(Type type, ValueKind kind)
        {
            if (kind == ValueKind.Plain)
            {
                PropertyInfo identity = type.GetProperty("identity", BindingFlags.Public | BindingFlags.Static);
                if (identity != null && identity.PropertyType == type)
                    return identity.GetValue(null, null);
            }
            object value = Activator.CreateInstance(type);
            if (kind == ValueKind.Zero)
                return value;
            foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance))
            {
                // Private fields are the script's to reach only by reflection, save the numbers a
                // value keeps there; never a native address.
                bool number = field.FieldType.IsPrimitive && field.FieldType != typeof(IntPtr);
                if (field.IsInitOnly || field.FieldType == type || (!field.IsPublic && !number))
                    continue;
                field.SetValue(value, Make(field.FieldType, kind));
            }
            return value;
        }

        static IEnumerator Steps()
        {
            yield return null;
        }
    }
}
