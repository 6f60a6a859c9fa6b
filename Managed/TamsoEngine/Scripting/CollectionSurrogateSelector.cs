using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace TamsoEngine
{
    // Lets the class library's object serializers write and read the generic list and dictionary.
    public class CollectionSurrogateSelector : ISurrogateSelector
    {
        public CollectionSurrogateSelector()
        {
        }

        public void ChainSelector(ISurrogateSelector selector)
        {
            throw new NotImplementedException();
        }

        public ISurrogateSelector GetNextSelector()
        {
            throw new NotImplementedException();
        }

        public ISerializationSurrogate GetSurrogate(Type type, StreamingContext context, out ISurrogateSelector selector)
        {
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
            {
                selector = this;
                return GenericListSurrogate.instance;
            }
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Dictionary<,>))
            {
                selector = this;
                Type surrogateType = typeof(GenericDictionarySurrogate<,>).MakeGenericType(type.GetGenericArguments());
                return (ISerializationSurrogate)Activator.CreateInstance(surrogateType);
            }
            selector = null;
            return null;
        }
    }

    // A generic list as its element count, its elements in an array, and a zero version.
    internal class GenericListSurrogate : ISerializationSurrogate
    {
        internal static readonly GenericListSurrogate instance = new GenericListSurrogate();

        const string CountKey = "count";
        const string ItemsKey = "items";
        const string VersionKey = "version";

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            IList list = (IList)obj;
            info.AddValue(CountKey, list.Count);
            info.AddValue(ItemsKey, ArrayFromList(list));
            info.AddValue(VersionKey, 0);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            IList list = (IList)Activator.CreateInstance(obj.GetType());
            int count = info.GetInt32(CountKey);
            if (count == 0)
                return list;
            IEnumerator items = ((IEnumerable)info.GetValue(ItemsKey, typeof(IEnumerable))).GetEnumerator();
            for (int i = 0; i < count; i++)
            {
                if (!items.MoveNext())
                    throw new InvalidOperationException();
                list.Add(items.Current);
            }
            return list;
        }

        private static Array ArrayFromList(IList list)
        {
            Type elementType = list.GetType().GetGenericArguments()[0];
            Array array = Array.CreateInstance(elementType, list.Count);
            list.CopyTo(array, 0);
            return array;
        }
    }

    // A generic dictionary as two arrays, its keys and its values in the same order.
    internal class GenericDictionarySurrogate<TKey, TValue> : ISerializationSurrogate
    {
        const string KeysKey = "keys";
        const string ValuesKey = "values";

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            Dictionary<TKey, TValue> dictionary = (Dictionary<TKey, TValue>)obj;
            TKey[] keys = new TKey[dictionary.Count];
            TValue[] values = new TValue[dictionary.Count];
            dictionary.Keys.CopyTo(keys, 0);
            dictionary.Values.CopyTo(values, 0);
            info.AddValue(KeysKey, keys);
            info.AddValue(ValuesKey, values);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            TKey[] keys = (TKey[])info.GetValue(KeysKey, typeof(TKey[]));
            TValue[] values = (TValue[])info.GetValue(ValuesKey, typeof(TValue[]));
            Dictionary<TKey, TValue> dictionary = new Dictionary<TKey, TValue>(keys.Length);
            for (int i = 0; i < keys.Length; i++)
                dictionary.Add(keys[i], values[i]);
            return dictionary;
        }
    }
}
