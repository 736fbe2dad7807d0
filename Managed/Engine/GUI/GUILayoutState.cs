using System;
using System.Collections;
using System.Collections.Generic;

namespace OxbelEngine
{
    // Automatic layout's state: one layout per script and per window. The layout event builds a script's tree of
    // entries and measures it, first all widths, then all heights; every other event hands the rectangles out
    // again in the order they were reserved.
    internal sealed class GUILayoutState
    {
        private static Hashtable s_StoredLayouts = new Hashtable();
        private static Hashtable s_StoredWindows = new Hashtable();
        internal static GUILayoutCache current = new GUILayoutCache();
        private static readonly Rect s_DummyRect = new Rect(0, 0, 1, 1);
        private static GUIStyle s_SpaceStyle;

        internal static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        // The space style as the group calculations compare it, without resetting its flag.
        internal static GUIStyle spaceStyleUnchecked { get { return s_SpaceStyle; } }

        private static bool IsLayoutEvent { get { return Event.current.rawType == EventType.Layout; } }

        internal static GUILayoutCache SelectIDList(int id, bool isWindow)
        {
            Hashtable store = isWindow ? s_StoredWindows : s_StoredLayouts;
            GUILayoutCache cache = store[id] as GUILayoutCache;
            if (cache == null)
            {
                cache = new GUILayoutCache();
                store[id] = cache;
            }
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
            return cache;
        }

        internal static void Begin(int instanceID)
        {
            GUILayoutCache cache = SelectIDList(instanceID, false);
            if (!IsLayoutEvent)
                return;
            StartNewTree(cache, new GUILayoutGroupRecord());
        }

        internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOptionRecord[] options)
        {
            GUILayoutCache cache = SelectIDList(windowID, true);
            if (!IsLayoutEvent)
                return;
            GUILayoutGroupRecord top = new GUILayoutGroupRecord();
            top.style = style;
            top.windowID = windowID;
            if (options != null)
                top.ApplyOptions(options);
            StartNewTree(cache, top);
        }

        private static void StartNewTree(GUILayoutCache cache, GUILayoutGroupRecord top)
        {
            current.topLevel = cache.topLevel = top;
            current.layoutGroups.Clear();
            current.layoutGroups.Push(top);
            current.windows = cache.windows = new GUILayoutGroupRecord();
        }

        internal static void Layout()
        {
            if (IsLayoutEvent)
                LayoutPass();
        }

        internal static void LayoutPass()
        {
            GUILayoutGroupRecord top = current.topLevel;
            if (top.windowID == -1)
            {
                top.CalcWidth();
                top.SetHorizontal(0, Mathf.Min(Screen.width, top.maxWidth));
                top.CalcHeight();
                top.SetVertical(0, Mathf.Min(Screen.height, top.maxHeight));
            }
            else
                LayoutSingleGroup(top);
            LayoutFreeGroup(current.windows);
        }

        private static void LayoutFreeGroup(GUILayoutGroupRecord container)
        {
            foreach (GUILayoutEntryRecord entry in container.entries)
                LayoutSingleGroup((GUILayoutGroupRecord)entry);
        }

        // A free group keeps its place and gets a size within the limits it had before it was measured.
        private static void LayoutSingleGroup(GUILayoutGroupRecord group)
        {
            float minWidth = group.minWidth, maxWidth = group.maxWidth;
            group.CalcWidth();
            group.SetHorizontal(group.rect.x, Mathf.Clamp(group.maxWidth, minWidth, maxWidth));
            float minHeight = group.minHeight, maxHeight = group.maxHeight;
            group.CalcHeight();
            group.SetVertical(group.rect.y, Mathf.Clamp(group.maxHeight, minHeight, maxHeight));
        }

        internal static GUILayoutGroupRecord BeginLayoutGroup(GUIStyle style, GUILayoutOptionRecord[] options, Type groupType)
        {
            GUILayoutGroupRecord group;
            EventType type = Event.current.rawType;
            if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroup(groupType);
                group.style = style;
                if (options != null)
                    group.ApplyOptions(options);
                current.topLevel.Add(group);
            }
            else
            {
                group = current.topLevel.GetNext() as GUILayoutGroupRecord;
                if (group == null)
                    throw new ArgumentException("A layout group was expected where a control was reserved, when doing " +
                                                type + ": the layout event and this one called different controls");
                group.ResetCursor();
            }
            current.layoutGroups.Push(group);
            current.topLevel = group;
            return group;
        }

        internal static void EndLayoutGroup()
        {
            current.layoutGroups.Pop();
            current.topLevel = current.layoutGroups.Peek();
        }

        internal static GUILayoutGroupRecord CreateGroup(Type groupType)
        {
            if (!typeof(GUILayoutGroupRecord).IsAssignableFrom(groupType))
                throw new ArgumentException("'" + groupType + "' is not a layout group type");
            return (GUILayoutGroupRecord)Activator.CreateInstance(groupType, true);
        }

        internal static Rect GetRect(GUIContent content, GUIStyle style, GUILayoutOptionRecord[] options)
        {
            GUIUtility.RequireGUIPass();
            switch (Event.current.rawType)
            {
                case EventType.Layout:
                    if (style.heightDependsOnWidth)
                        current.topLevel.Add(new GUIWordWrapSizerRecord(style, content, options));
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        current.topLevel.Add(new GUILayoutEntryRecord(size.x, size.x, size.y, size.y, style, options));
                    }
                    return s_DummyRect;
                case EventType.Used:
                    return s_DummyRect;
                default:
                    return current.topLevel.GetNext().rect;
            }
        }

        internal static Rect GetRect(float width, float height, GUIStyle style, GUILayoutOptionRecord[] options)
        {
            GUIUtility.RequireGUIPass();
            switch (Event.current.rawType)
            {
                case EventType.Layout:
                    current.topLevel.Add(new GUILayoutEntryRecord(width, width, height, height, style, options));
                    return s_DummyRect;
                case EventType.Used:
                    return s_DummyRect;
                default:
                    return current.topLevel.GetNext().rect;
            }
        }

        // The three references of the current layout, saved around window passes.
        internal struct Saved
        {
            private GUILayoutGroupRecord m_TopLevel;
            private Stack<GUILayoutGroupRecord> m_LayoutGroups;
            private GUILayoutGroupRecord m_Windows;

            internal static Saved Take()
            {
                Saved saved = new Saved();
                saved.m_TopLevel = current.topLevel;
                saved.m_LayoutGroups = current.layoutGroups;
                saved.m_Windows = current.windows;
                return saved;
            }

            internal void Restore()
            {
                current.topLevel = m_TopLevel;
                current.layoutGroups = m_LayoutGroups;
                current.windows = m_Windows;
            }
        }
    }
}
