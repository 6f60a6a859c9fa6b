using System;

namespace TamsoEngine
{
    // Marks a serialized field for tools; the player does not read it.
    public class FieldAttribute : Attribute
    {
        public FieldAttribute()
        {
        }
    }

    // The range a serialized number field is meant to stay in.
    public class ValueLimitsAttribute : Attribute
    {
        public readonly float minimum;
        public readonly float maximum;

        public ValueLimitsAttribute(float minimum, float maximum)
        {
            this.minimum = minimum;
            this.maximum = maximum;
        }
    }

    // The number of lines a serialized text field is meant to show.
    public class LineCountAttribute : Attribute
    {
        public readonly int lineCount;

        public LineCountAttribute() : this(3)
        {
        }

        public LineCountAttribute(int lineCount)
        {
            this.lineCount = lineCount;
        }
    }
}
