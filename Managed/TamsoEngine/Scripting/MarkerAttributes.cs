using System;

namespace TamsoEngine
{
    // Markers on members of the engine's API. They hold nothing and do nothing; the runtime
    // recognises WrapperlessIcall on an internal call by its class name, the others are read by
    // tools only.

    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property)]
    public class WrapperlessIcall : Attribute
    {
        public WrapperlessIcall()
        {
        }
    }

    public class NotConvertedAttribute : Attribute
    {
        public NotConvertedAttribute()
        {
        }
    }

    public class NotRenamedAttribute : Attribute
    {
        public NotRenamedAttribute()
        {
        }
    }

    public class NotValidatedAttribute : Attribute
    {
        public NotValidatedAttribute()
        {
        }
    }

    public class KeepAsIsAttribute : Attribute
    {
        public KeepAsIsAttribute()
        {
        }
    }

    public class ExcludeFromDocsAttribute : Attribute
    {
        public ExcludeFromDocsAttribute()
        {
        }
    }

    public class EditorToolAttribute : Attribute
    {
        public EditorToolAttribute()
        {
        }
    }

    public class InternalApiAttribute : Attribute
    {
        public InternalApiAttribute()
        {
        }
    }

    public class DocumentedAsAttribute : Attribute
    {
        public DocumentedAsAttribute(string title)
        {
        }
    }

    public class ScriptTypeNameAttribute : Attribute
    {
        public ScriptTypeNameAttribute(string name)
        {
        }
    }

    public class ParameterDefaultAttribute : Attribute
    {
        public ParameterDefaultAttribute(string value)
        {
        }
    }

    public class ConvertedFromAttribute : Attribute
    {
        public ConvertedFromAttribute(string source)
        {
        }

        public ConvertedFromAttribute(string source, string member)
        {
        }
    }

    public class ApiRenamedAttribute : Attribute
    {
        public ApiRenamedAttribute(string oldName)
        {
        }

        public ApiRenamedAttribute(string oldName, string newName)
        {
        }
    }
}
