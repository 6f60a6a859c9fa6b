using System;

namespace TamsoEngine
{
    // Attributes of script classes that tools read; the player gives them no meaning.

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ScriptCategoryAttribute : Attribute
    {
        private readonly string m_Category;

        public ScriptCategoryAttribute(string category)
        {
            m_Category = category;
        }

        public string category
        {
            get { return m_Category; }
        }
    }

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ScriptIconAttribute : Attribute
    {
        private readonly string m_Path;

        public ScriptIconAttribute(string path)
        {
            m_Path = path;
        }

        public string path
        {
            get { return m_Path; }
        }
    }

    public sealed class SingleInstanceAttribute : Attribute
    {
        public SingleInstanceAttribute()
        {
        }
    }

    public sealed class HiddenFromScriptListAttribute : Attribute
    {
        public HiddenFromScriptListAttribute()
        {
        }
    }

    public sealed class PreviewApiAttribute : Attribute
    {
        public PreviewApiAttribute()
        {
        }
    }

    public sealed class ExperimentalApiAttribute : Attribute
    {
        public ExperimentalApiAttribute()
        {
        }
    }

    public sealed class PlayerOnlyAttribute : Attribute
    {
        public PlayerOnlyAttribute()
        {
        }
    }

    public sealed class ToolOnlyAttribute : Attribute
    {
        public ToolOnlyAttribute()
        {
        }
    }
}
