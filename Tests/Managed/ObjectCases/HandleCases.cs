using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using TamsoEngine;

namespace TamsoTests
{
    // Native-handle references, the collection surrogates and the web-security stubs.
    public static class HandleCases
    {
        static NativeHandleReference WithHandle(long handle)
        {
            NativeHandleReference reference = new NativeHandleReference();
            typeof(NativeHandleReference).GetField("nativeHandle", BindingFlags.Instance | BindingFlags.NonPublic)
                .SetValue(reference, new IntPtr(handle));
            return reference;
        }

        public static void Handles(CaseTable t)
        {
            NativeHandleReference first = WithHandle(0x1234);
            NativeHandleReference second = WithHandle(0x1234);
            t.True("the same handle is equal", first == second && first.Equals(second));
            t.Equal("with equal hashes", first.GetHashCode(), second.GetHashCode());
            t.True("another handle is not", first != WithHandle(0x1235));
            t.True("nor is another kind of object", !first.Equals("0x1234"));
            t.True("a live handle converts to true", first);
            t.True("and is not null", first != null && null != first);

            NativeHandleReference gone = WithHandle(0);
            t.True("a zero handle equals null", gone == null && null == gone && gone.Equals(null));
            t.True("and converts to false", !gone);
            NativeHandleReference none = null;
            t.True("null converts to false", !none);

            long wide = unchecked((long)0x7FFFFFFF00000005UL);
            if (IntPtr.Size == 8)
                t.Equal("a 64-bit handle hashes as its low 32 bits", WithHandle(wide).GetHashCode(), 5);
        }

        static T RoundTrip<T>(T value)
        {
            BinaryFormatter formatter = new BinaryFormatter();
            formatter.SurrogateSelector = new CollectionSurrogateSelector();
            using (MemoryStream stream = new MemoryStream())
            {
                formatter.Serialize(stream, value);
                stream.Position = 0;
                return (T)formatter.Deserialize(stream);
            }
        }

        [Serializable]
        class Holder
        {
            public List<int> numbers;
            public Dictionary<string, int> named;
        }

        public static void Surrogates(CaseTable t)
        {
            CollectionSurrogateSelector selector = new CollectionSurrogateSelector();
            StreamingContext context = new StreamingContext(StreamingContextStates.All);
            foreach (Type type in new[] { typeof(string), typeof(int[]), typeof(KeyValuePair<string, int>), typeof(Nullable<int>) })
            {
                ISurrogateSelector chosen = selector;
                t.True(type.Name + " has no surrogate", selector.GetSurrogate(type, context, out chosen) == null);
                t.True("and clears the selector", chosen == null);
            }
            ISurrogateSelector found;
            t.True("a list has one", selector.GetSurrogate(typeof(List<string>), context, out found) != null);
            t.True("from this selector", ReferenceEquals(found, selector));
            t.True("a dictionary has one", selector.GetSurrogate(typeof(Dictionary<int, string>), context, out found) != null);
            t.Raises<NotImplementedException>("no chain", () => selector.ChainSelector(null));
            t.Raises<NotImplementedException>("no next selector", () => selector.GetNextSelector());

            Holder holder = new Holder();
            holder.numbers = new List<int> { 3, 1, 4, 1, 5 };
            holder.named = new Dictionary<string, int> { { "one", 1 }, { "two", 2 } };
            Holder back = RoundTrip(holder);
            t.Text("a list comes back in order", string.Join(",", back.numbers.ConvertAll(n => n.ToString()).ToArray()), "3,1,4,1,5");
            t.Equal("a dictionary comes back", back.named["two"], 2);
            t.Equal("whole", back.named.Count, 2);

            List<string> empty = RoundTrip(new List<string>());
            t.Equal("an empty list comes back empty", empty.Count, 0);
            t.True("of its own type", empty.GetType() == typeof(List<string>));

            ISerializationSurrogate list = selector.GetSurrogate(typeof(List<int>), context, out found);
            SerializationInfo info = new SerializationInfo(typeof(List<int>), new FormatterConverter());
            info.AddValue("count", 0);
            object restored = list.SetObjectData(new List<int>(), info, context, selector);
            t.True("an empty list needs no items entry", restored is List<int> && ((List<int>)restored).Count == 0);

            SerializationInfo shortInfo = new SerializationInfo(typeof(List<int>), new FormatterConverter());
            shortInfo.AddValue("count", 3);
            shortInfo.AddValue("items", new[] { 1 });
            t.Raises<InvalidOperationException>("fewer items than counted", () => list.SetObjectData(new List<int>(), shortInfo, context, selector));
        }

        public static void WebSecurity(CaseTable t)
        {
            t.Text("seven bytes make no token", WebSecurityHelper.FormatTokenBytes(new byte[7]), "");
            t.Text("nor does none", WebSecurityHelper.FormatTokenBytes(null), "");
            t.Text("eight make one", WebSecurityHelper.FormatTokenBytes(new byte[] { 0, 1, 0xab, 3, 4, 5, 6, 0xff, 9 }), "0001ab03040506ff");
            t.True("the one-argument question is no", !WebSecurityHelper.IsRestrictedCaller(null));
            t.True("the two-argument one yes", WebSecurityHelper.IsAllowedCall(null, null));
            t.True("the three-argument one yes", WebSecurityHelper.IsAllowedMember(null, null, null));
            t.True("an assembly that is not there gives no type", WebSecurityHelper.LoadTypeFromAssembly("Nowhere.Assembly", "Nowhere") == null);
            t.Raises<System.Security.SecurityException>("no helpers to call", () => WebSecurityHelper.GetHelperMethod("Verify"));
        }

        public static void Stubs(CaseTable t)
        {
            t.Raises<InvalidOperationException>("no web view", () => UnsupportedServices.OpenWebView());
            t.Raises<InvalidOperationException>("no video stream", () => UnsupportedServices.PlayFullScreenVideoStream());
            t.Raises<InvalidOperationException>("attaching is refused", () => new UnsupportedServices().Attach(null));
            ScriptCategoryAttribute category = new ScriptCategoryAttribute("Physics");
            t.Text("a category attribute keeps its text", category.category, "Physics");
            t.Text("an icon attribute its path", new ScriptIconAttribute("icons/ball.png").path, "icons/ball.png");
        }
    }
}
