using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace OxbelEngine
{
    // A text writer that sends the class library's console output to the engine's console.
    public sealed class OxbelLogWriter : TextWriter
    {
        // Installs a writer as the class library's console output.
        public static void Init()
        {
            Console.SetOut(new OxbelLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToOxbelLog(value.ToString());
        }

        public override void Write(string value)
        {
            WriteStringToOxbelLog(value);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToOxbelLog(string value);
    }
}
