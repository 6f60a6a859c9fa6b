using System;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using TamsoEngine;

namespace TamsoAppTests
{
    // The engine's exception classes as scripts see them, reported as text.
    public static class ExceptionReader
    {
        static readonly Type[] Classes = { typeof(TamsoException), typeof(AbsentComponentException),
                                           typeof(UnsetReferenceException), typeof(DestroyedObjectException) };

        static string Hex(int code)
        {
            return code.ToString("X8", CultureInfo.InvariantCulture);
        }

        // Per class: the result codes of its three ordinary constructors, then its base class.
        public static string Codes()
        {
            string[] texts = new string[Classes.Length];
            for (int i = 0; i < Classes.Length; i++)
            {
                Type type = Classes[i];
                Exception plain = (Exception)Activator.CreateInstance(type);
                Exception message = (Exception)Activator.CreateInstance(type, "told");
                Exception inner = (Exception)Activator.CreateInstance(type, "wrapped", new InvalidOperationException("cause"));
                texts[i] = type.Name + ":" + Hex(plain.HResult) + "," + Hex(message.HResult) + "," + Hex(inner.HResult) + "," +
                           type.BaseType.Name;
            }
            return string.Join("|", texts);
        }

        // Per class: the message, result code and inner message after a trip through the
        // serialization constructor.
        public static string RoundTrips()
        {
            string[] texts = new string[Classes.Length];
            for (int i = 0; i < Classes.Length; i++)
            {
                Exception original = (Exception)Activator.CreateInstance(Classes[i], "kept", new InvalidOperationException("cause"));
                BinaryFormatter formatter = new BinaryFormatter();
                MemoryStream stream = new MemoryStream();
                formatter.Serialize(stream, original);
                stream.Position = 0;
                Exception copy = (Exception)formatter.Deserialize(stream);
                texts[i] = copy.GetType().Name + ":" + copy.Message + "," + Hex(copy.HResult) + "," + copy.InnerException.Message;
            }
            return string.Join("|", texts);
        }
    }
}
