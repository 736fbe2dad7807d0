using System;

namespace OxbelEngine
{
    // The exception that internal calls raise for misuse of the engine API.
    public class OxbelException : Exception
    {
        public OxbelException()
        {
        }

        public OxbelException(string message) : base(message)
        {
        }

        public OxbelException(string message, Exception innerException) : base(message, innerException)
        {
        }
    }
}
