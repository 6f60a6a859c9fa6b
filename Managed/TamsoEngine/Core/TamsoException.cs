using System;
using System.Runtime.Serialization;

namespace TamsoEngine
{
    // The exception the engine raises in scripts when they break one of its rules.
    [Serializable]
    public class TamsoException : SystemException
    {
        // The result code of the engine's exceptions.
        internal const int EngineResult = unchecked((int)0x80004003);

        public TamsoException()
        {
            HResult = EngineResult;
        }

        public TamsoException(string message) : base(message)
        {
            HResult = EngineResult;
        }

        public TamsoException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = EngineResult;
        }

        protected TamsoException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }

    // Raised when a script asks a game object for a component it does not have.
    [Serializable]
    public class AbsentComponentException : SystemException
    {
        public AbsentComponentException()
        {
            HResult = TamsoException.EngineResult;
        }

        public AbsentComponentException(string message) : base(message)
        {
            HResult = TamsoException.EngineResult;
        }

        public AbsentComponentException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = TamsoException.EngineResult;
        }

        protected AbsentComponentException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }

    // Raised when a script uses a reference field that was never set.
    [Serializable]
    public class UnsetReferenceException : SystemException
    {
        public UnsetReferenceException()
        {
            HResult = TamsoException.EngineResult;
        }

        public UnsetReferenceException(string message) : base(message)
        {
            HResult = TamsoException.EngineResult;
        }

        public UnsetReferenceException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = TamsoException.EngineResult;
        }

        protected UnsetReferenceException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }

    // Raised when a script uses an engine object that was destroyed.
    [Serializable]
    public class DestroyedObjectException : SystemException
    {
        public DestroyedObjectException()
        {
            HResult = TamsoException.EngineResult;
        }

        public DestroyedObjectException(string message) : base(message)
        {
            HResult = TamsoException.EngineResult;
        }

        public DestroyedObjectException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = TamsoException.EngineResult;
        }

        protected DestroyedObjectException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
