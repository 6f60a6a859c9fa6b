namespace TamsoEngine
{
    // One option of a layout request: a size (a boxed float) or a flag or spacing (a boxed int).
    public sealed class LayoutOption
    {
        internal enum Kind
        {
            FixedWidth = 0,
            FixedHeight = 1,
            MinWidth = 2,
            MaxWidth = 3,
            MinHeight = 4,
            MaxHeight = 5,
            StretchWidth = 6,
            StretchHeight = 7,
            AlignStart = 8,
            AlignMiddle = 9,
            AlignEnd = 10,
            AlignJustify = 11,
            EqualSize = 12,
            Spacing = 13
        }

        internal Kind kind;
        internal object value;

        internal LayoutOption(Kind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}
