namespace TamsoEngine
{
    // The options of layout requests.
    public partial class GUILayout
    {
        public static LayoutOption Width(float width) { return new LayoutOption(LayoutOption.Kind.FixedWidth, width); }
        public static LayoutOption MinWidth(float minWidth) { return new LayoutOption(LayoutOption.Kind.MinWidth, minWidth); }
        public static LayoutOption MaxWidth(float maxWidth) { return new LayoutOption(LayoutOption.Kind.MaxWidth, maxWidth); }
        public static LayoutOption Height(float height) { return new LayoutOption(LayoutOption.Kind.FixedHeight, height); }
        public static LayoutOption MinHeight(float minHeight) { return new LayoutOption(LayoutOption.Kind.MinHeight, minHeight); }
        public static LayoutOption MaxHeight(float maxHeight) { return new LayoutOption(LayoutOption.Kind.MaxHeight, maxHeight); }
        public static LayoutOption ExpandWidth(bool expand) { return new LayoutOption(LayoutOption.Kind.StretchWidth, expand ? 1 : 0); }
        public static LayoutOption ExpandHeight(bool expand) { return new LayoutOption(LayoutOption.Kind.StretchHeight, expand ? 1 : 0); }
    }
}
