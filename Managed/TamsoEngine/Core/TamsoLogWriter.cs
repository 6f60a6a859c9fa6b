using System;
using System.IO;
using System.Text;

namespace TamsoEngine
{
    // The base library's console output routed to the engine's console, as plain text without a
    // log type. Line and formatted writes reach the two overrides through the base writer.
    public sealed partial class TamsoLogWriter : TextWriter
    {
        public TamsoLogWriter()
        {
        }

        public static void Init()
        {
            Console.SetOut(new TamsoLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToTamsoLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToTamsoLog(s);
        }
    }
}
