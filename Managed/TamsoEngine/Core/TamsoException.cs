using System;

namespace TamsoEngine
{
    // The exception the engine raises in scripts when they break one of its rules.
    public class TamsoException : SystemException
    {
        public TamsoException()
        {
        }

        public TamsoException(string message) : base(message)
        {
        }

        public TamsoException(string message, Exception innerException) : base(message, innerException)
        {
        }
    }
}
