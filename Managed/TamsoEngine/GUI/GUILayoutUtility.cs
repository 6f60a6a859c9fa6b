using System;
using System.Collections;
using System.Collections.Generic;

namespace TamsoEngine
{
    // The two-phase automatic layout: on the layout event every request records an entry into a
    // tree of groups and the pass at its end places them; every later event of the frame replays
    // the recorded tree in the same order. Each GUI owner and each window keeps a tree of its own.
    public partial class GUILayoutUtility
    {
        internal sealed class LayoutCache
        {
            internal LayoutGroup root = new LayoutGroup();
            internal Stack groupStack = new Stack();
            internal LayoutGroup floating = new LayoutGroup();

            internal LayoutCache()
            {
                groupStack.Push(root);
            }

            internal LayoutCache(LayoutCache other)
            {
                root = other.root;
                groupStack = other.groupStack;
                floating = other.floating;
            }
        }

        static readonly Dictionary<int, LayoutCache> s_LayoutCaches = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> s_WindowCaches = new Dictionary<int, LayoutCache>();
        internal static readonly LayoutCache s_Current = new LayoutCache();
        static readonly Rect s_UnitRect = new Rect(0, 0, 1, 1);
        static GUIStyle s_SpacerStyle;

        internal static LayoutCache SelectCache(int id, bool isWindow)
        {
            Dictionary<int, LayoutCache> caches = isWindow ? s_WindowCaches : s_LayoutCaches;
            LayoutCache cache;
            if (!caches.TryGetValue(id, out cache))
            {
                cache = new LayoutCache();
                caches[id] = cache;
            }
            s_Current.root = cache.root;
            s_Current.groupStack = cache.groupStack;
            s_Current.floating = cache.floating;
            return cache;
        }

        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectCache(instanceID, false);
            if (Event.current.type == EventType.Layout)
            {
                cache.root = s_Current.root = new LayoutGroup();
                cache.groupStack.Clear();
                cache.groupStack.Push(cache.root);
                cache.floating = s_Current.floating = new LayoutGroup();
            }
            else
            {
                CopyToCurrent(cache);
            }
        }

        internal static void BeginWindow(int windowID, GUIStyle style, LayoutOption[] options)
        {
            LayoutCache cache = SelectCache(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                cache.root = s_Current.root = new LayoutGroup();
                cache.root.SetStyle(style);
                cache.root.windowId = windowID;
                if (options != null)
                    cache.root.ApplyOptions(options);
                cache.groupStack.Clear();
                cache.groupStack.Push(cache.root);
                cache.floating = s_Current.floating = new LayoutGroup();
            }
            else
            {
                CopyToCurrent(cache);
            }
        }

        static void CopyToCurrent(LayoutCache cache)
        {
            s_Current.root = cache.root;
            s_Current.groupStack = cache.groupStack;
            s_Current.floating = cache.floating;
        }

        // The layout pass of a screen GUI pass; the root no wider and taller than the screen.
        internal static void Layout()
        {
            if (s_Current.root.windowId == -1)
            {
                s_Current.root.CalcWidth();
                s_Current.root.SetHorizontal(0, Mathf.Min(Screen.width, s_Current.root.maxWidth));
                s_Current.root.CalcHeight();
                s_Current.root.SetVertical(0, Mathf.Min(Screen.height, s_Current.root.maxHeight));
                LayoutFloatingGroups(s_Current.floating);
            }
            else
            {
                LayoutFloatingGroup(s_Current.root);
                LayoutFloatingGroups(s_Current.floating);
            }
        }

        // The root fills the screen.
        internal static void LayoutToScreen()
        {
            s_Current.root.CalcWidth();
            s_Current.root.SetHorizontal(0, Screen.width);
            s_Current.root.CalcHeight();
            s_Current.root.SetVertical(0, Screen.height);
            LayoutFloatingGroups(s_Current.floating);
        }

        // The root's minimum height at the width.
        internal static float LayoutToWidth(float width)
        {
            LayoutGroup root = s_Current.root;
            if (root == null)
                return 0;
            if (root.windowId != -1)
            {
                LayoutFloatingGroup(root);
                return 0;
            }
            root.CalcWidth();
            root.SetHorizontal(0, width);
            root.CalcHeight();
            root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
            float height = root.minHeight;
            LayoutFloatingGroups(s_Current.floating);
            return height;
        }

        static void LayoutFloatingGroups(LayoutGroup list)
        {
            foreach (LayoutEntry entry in list.entries)
                LayoutFloatingGroup((LayoutGroup)entry);
            list.ResetCursor();
        }

        static void LayoutFloatingGroup(LayoutGroup group)
        {
            if (!group.windowBacked)
            {
                float minWidth = group.minWidth;
                float maxWidth = group.maxWidth;
                group.CalcWidth();
                group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
                float minHeight = group.minHeight;
                float maxHeight = group.maxHeight;
                group.CalcHeight();
                group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
                return;
            }
            group.CalcWidth();
            Rect window = Internal_GetWindowRect(group.windowId);
            group.SetHorizontal(window.x, Mathf.Clamp(window.width, group.minWidth, group.maxWidth));
            group.CalcHeight();
            group.SetVertical(window.y, Mathf.Clamp(window.height, group.minHeight, group.maxHeight));
            Internal_MoveWindow(group.windowId, group.rect);
        }

        internal static LayoutGroup CreateGroup(Type groupType)
        {
            if (!typeof(LayoutGroup).IsAssignableFrom(groupType))
                throw new ArgumentException("LayoutGroup.CreateGroup: the type " + groupType + " is no layout group.");
            return (LayoutGroup)Activator.CreateInstance(groupType);
        }

        // Layout and used events record a new group, the others replay the recorded one.
        internal static LayoutGroup BeginLayoutGroup(GUIStyle style, LayoutOption[] options, Type groupType)
        {
            return OpenGroup(s_Current.root, style, options, groupType);
        }

        internal static void EndLayoutGroup()
        {
            s_Current.groupStack.Pop();
            s_Current.root = (LayoutGroup)s_Current.groupStack.Peek();
        }

        // A group in the floating list: areas, laid out on their own.
        internal static LayoutGroup BeginFloatingGroup(GUIStyle style, Type groupType)
        {
            return OpenGroup(s_Current.floating, style, null, groupType);
        }

        // Opens a group recorded in, or replayed from, the list group; it receives the requests
        // that follow.
        static LayoutGroup OpenGroup(LayoutGroup list, GUIStyle style, LayoutOption[] options, Type groupType)
        {
            LayoutGroup group;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroup(groupType);
                group.SetStyle(style);
                if (options != null)
                    group.ApplyOptions(options);
                list.Add(group);
            }
            else
            {
                group = list.NextEntry() as LayoutGroup;
                if (group == null)
                    throw new ArgumentException("GUILayout: Mismatched LayoutGroup." + Event.current.type);
                group.ResetCursor();
            }
            s_Current.groupStack.Push(group);
            s_Current.root = group;
            return group;
        }

        internal static LayoutGroup GetRootGroup()
        {
            return s_Current.root;
        }

        public static Rect GetRect(GUIContent content, GUIStyle style)
        {
            return DoGetRect(content, style, null);
        }

        public static Rect GetRect(GUIContent content, GUIStyle style, params LayoutOption[] options)
        {
            return DoGetRect(content, style, options);
        }

        static Rect DoGetRect(GUIContent content, GUIStyle style, LayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (style.HeightDependsOnWidth())
                    {
                        s_Current.root.Add(new WrappedTextEntry(style, content, options));
                    }
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        s_Current.root.Add(new LayoutEntry(size.x, size.x, size.y, size.y, style, options));
                    }
                    return s_UnitRect;
                case EventType.Used:
                    return s_UnitRect;
                default:
                    return s_Current.root.NextEntry().rect;
            }
        }

        public static Rect GetRect(float width, float height)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, null);
        }

        public static Rect GetRect(float width, float height, GUIStyle style)
        {
            return DoGetRect(width, width, height, height, style, null);
        }

        public static Rect GetRect(float width, float height, params LayoutOption[] options)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, options);
        }

        public static Rect GetRect(float width, float height, GUIStyle style, params LayoutOption[] options)
        {
            return DoGetRect(width, width, height, height, style, options);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, params LayoutOption[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                   params LayoutOption[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                              LayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    s_Current.root.Add(new LayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                    return s_UnitRect;
                case EventType.Used:
                    return s_UnitRect;
                default:
                    return s_Current.root.NextEntry().rect;
            }
        }

        public static Rect GetLastRect()
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                case EventType.Used:
                    return s_UnitRect;
                default:
                    return s_Current.root.LastRect();
            }
        }

        public static Rect GetAspectRect(float aspect)
        {
            return DoGetAspectRect(aspect, null);
        }

        public static Rect GetAspectRect(float aspect, GUIStyle style)
        {
            return DoGetAspectRect(aspect, null);
        }

        public static Rect GetAspectRect(float aspect, params LayoutOption[] options)
        {
            return DoGetAspectRect(aspect, options);
        }

        public static Rect GetAspectRect(float aspect, GUIStyle style, params LayoutOption[] options)
        {
            return DoGetAspectRect(aspect, options);
        }

        static Rect DoGetAspectRect(float aspect, LayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    s_Current.root.Add(new AspectEntry(aspect, options));
                    return s_UnitRect;
                case EventType.Used:
                    return s_UnitRect;
                default:
                    return s_Current.root.NextEntry().rect;
            }
        }

        // The style spacers carry; groups leave them out of margin merging.
        internal static GUIStyle SpacerStyle
        {
            get
            {
                if (s_SpacerStyle == null)
                    s_SpacerStyle = new GUIStyle();
                s_SpacerStyle.stretchWidth = false;
                return s_SpacerStyle;
            }
        }
    }
}
