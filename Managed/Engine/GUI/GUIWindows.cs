using System;
using System.Collections;
using System.Collections.Generic;

namespace OxbelEngine
{
    public delegate void WindowCallback(int id);

    // One window of a window list: what the last Window call gave it, and its place in the stacking order.
    internal sealed class WindowRecord
    {
        internal GUIStyle style;
        internal GUIContent title = new GUIContent();
        internal WindowCallback callback;
        internal GUISkin skin;
        internal Rect rect;
        internal int depth;
        internal int id;
        internal bool used;
        internal bool moved;
        internal bool forceRect;
        internal Color color, backgroundColor, contentColor;
        internal Matrix4x4 matrix;
        internal int hint;
        internal bool enabled;

        internal static WindowRecord current;

        internal WindowRecord(int id)
        {
            this.id = id;
            hint = ("Window" + id).GetHashCode();
            depth = WindowList.current.windows.Count;
        }
    }

    internal sealed class WindowList
    {
        internal Hashtable windows = new Hashtable();

        internal static WindowList current = new WindowList();
        internal static Hashtable byOwner;

        internal static WindowRecord Get(int id)
        {
            WindowRecord record = current.windows[id] as WindowRecord;
            if (record == null)
                Debug.LogError("There is no GUI window with ID " + id);
            return record;
        }
    }

    // Where a window drag started. Kept under its own state type, so it never replaces another control's state.
    internal sealed class WindowDragState
    {
        internal Vector2 dragStartPos;
        internal Rect dragStartRect;
    }

    // Windows: a Window call only records the window; the windows pass hands input to the window under the
    // pointer first, and the end of the windows script's GUI call lays the windows out and draws them, back to
    // front, each running its function in its own clip rectangle and with its own control IDs.
    public partial class GUI
    {
        private static int s_FocusedWindow = -1;
        private static bool s_WindowsChanged;
        private static WindowList s_InGameWindows;
        private static Hashtable s_WindowDragStates = new Hashtable();

        public static Rect Window(int id, Rect clientRect, WindowCallback func, string text) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), s_Skin.window); }
        public static Rect Window(int id, Rect clientRect, WindowCallback func, Texture image) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), s_Skin.window); }
        public static Rect Window(int id, Rect clientRect, WindowCallback func, GUIContent content) { return DoWindow(id, clientRect, func, content, s_Skin.window); }
        public static Rect Window(int id, Rect clientRect, WindowCallback func, string text, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(text), style); }
        public static Rect Window(int id, Rect clientRect, WindowCallback func, Texture image, GUIStyle style) { return DoWindow(id, clientRect, func, GUIContent.Temp(image), style); }
        public static Rect Window(int id, Rect clientRect, WindowCallback func, GUIContent title, GUIStyle style) { return DoWindow(id, clientRect, func, title, style); }

        private static Rect DoWindow(int id, Rect clientRect, WindowCallback func, GUIContent title, GUIStyle style)
        {
            return HandleWindow(id, clientRect, func, title, style, true);
        }

        internal static Rect HandleWindow(int id, Rect rect, WindowCallback callback, GUIContent title, GUIStyle style,
                                          bool forceRect)
        {
            GUIUtility.RequireGUIPass();
            WindowRecord record = WindowList.current.windows[id] as WindowRecord;
            if (record == null)
            {
                record = new WindowRecord(id);
                WindowList.current.windows[id] = record;
                s_WindowsChanged = true;
            }
            if (!record.moved)
                record.rect = rect;
            record.moved = false;
            record.style = style;
            record.title.text = title.text;
            record.title.image = title.image;
            record.title.tooltip = title.tooltip;
            record.callback = callback;
            record.used = true;
            record.enabled = s_Enabled;
            record.color = s_Color;
            record.backgroundColor = s_BackgroundColor;
            record.contentColor = s_ContentColor;
            record.matrix = matrix;
            record.skin = s_Skin;
            record.forceRect = forceRect;
            return record.rect;
        }

        public static void DragWindow()
        {
            DragWindow(new Rect(0, 0, 10000, 10000));
        }

        public static void DragWindow(Rect position)
        {
            GUIUtility.RequireGUIPass();
            WindowRecord window = WindowRecord.current;
            if (window == null)
            {
                Debug.LogError("Dragging can only be done inside a window's function");
                return;
            }
            int id = GUIUtility.GetControlID(FocusType.Passive);
            WindowDragState state = DragStateOf(id);
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition) && GUIUtility.hotControl == 0)
                    {
                        GUIUtility.hotControl = id;
                        e.Use();
                        Vector3 corner = window.matrix.MultiplyPoint(new Vector3(window.rect.x, window.rect.y, 0));
                        state.dragStartPos = GUIClip.GetAbsoluteMousePosition() - new Vector2(corner.x, corner.y);
                        state.dragStartRect = window.rect;
                    }
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                    {
                        Vector2 absolute = GUIClip.GetAbsoluteMousePosition() - state.dragStartPos;
                        Vector3 p = window.matrix.inverse.MultiplyPoint(new Vector3(absolute.x, absolute.y, 0));
                        window.rect = new Rect(p.x, p.y, state.dragStartRect.width, state.dragStartRect.height);
                        window.moved = true;
                        e.Use();
                    }
                    break;
            }
        }

        // Drag states live in a table of their own: under the control states a drag could replace another
        // control's state, or lose its own to it.
        private static WindowDragState DragStateOf(int controlID)
        {
            WindowDragState state = s_WindowDragStates[controlID] as WindowDragState;
            if (state == null)
            {
                state = new WindowDragState();
                s_WindowDragStates[controlID] = state;
            }
            return state;
        }

        public static void BringWindowToFront(int windowID) { SetWindowDepth(windowID, -1); }
        public static void BringWindowToBack(int windowID) { SetWindowDepth(windowID, 10000); }

        private static void SetWindowDepth(int windowID, int depth)
        {
            GUIUtility.RequireGUIPass();
            WindowRecord record = WindowList.Get(windowID);
            if (record == null)
                return;
            record.depth = depth;
            s_WindowsChanged = true;
        }

        public static void FocusWindow(int windowID)
        {
            GUIUtility.RequireGUIPass();
            s_FocusedWindow = windowID;
        }

        public static void UnfocusWindow()
        {
            GUIUtility.RequireGUIPass();
            s_FocusedWindow = -1;
        }

        private static void RunWindow(WindowRecord record)
        {
            GUIUtility.GetControlID(record.hint, FocusType.Passive);
            WindowRecord.current = record;
            GUIClip.Push(record.rect);
            GUIStyle.showKeyboardFocus = s_FocusedWindow == record.id;
            try
            {
                record.callback(record.id);
            }
            finally
            {
                GUIStyle.showKeyboardFocus = true;
                GUIClip.Pop();
                WindowRecord.current = null;
            }
        }

        private static void ApplyWindowGUIState(WindowRecord record)
        {
            color = record.color;
            backgroundColor = record.backgroundColor;
            contentColor = record.contentColor;
            matrix = record.matrix;
            skin = record.skin;
            enabled = record.enabled;
        }

        private static List<WindowRecord> WindowsByDepth()
        {
            List<WindowRecord> records = new List<WindowRecord>();
            foreach (WindowRecord record in WindowList.current.windows.Values)
                records.Add(record);
            records.Sort((a, b) => a.depth - b.depth);
            return records;
        }

        private static WindowRecord WindowUnderMouse()
        {
            foreach (WindowRecord record in WindowsByDepth())
            {
                matrix = record.matrix;
                if (record.rect.Contains(Event.current.mousePosition))
                    return record;
            }
            return null;
        }

        // The engine's windows pass: a GUI call of its own on the in-game windows' control IDs around
        // BeginWindows, closed again however the window function ended.
        internal static void DoWindowsPass(Event evt, IDList idList)
        {
            GUIUtility.BeginGUI(evt, 0, 0, true, idList);
            try
            {
                BeginWindows(evt, 0, idList, 0);
            }
            catch (Exception exception)
            {
                if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                    throw;
            }
            finally
            {
                GUIUtility.EndGUI(false, false, idList);
            }
        }

        // Hands an input event to the window under the pointer, or the focused one, before the scripts get it.
        internal static void BeginWindows(Event ignoredEvent, int ignored, IDList idList, int ownerID)
        {
            GUILayoutState.Saved layout = GUILayoutState.Saved.Take();
            WindowList.current = WindowListOf(ownerID);
            Matrix4x4 savedMatrix = matrix;
            WindowRecord chosen = null;
            Event e = Event.current;
            switch (e.type)
            {
                case EventType.Layout:
                    foreach (WindowRecord record in WindowList.current.windows.Values)
                        record.used = false;
                    break;
                case EventType.Repaint:
                    return;
                case EventType.MouseDown:
                {
                    s_FocusedWindow = -1;
                    List<WindowRecord> byDepth = WindowsByDepth();
                    foreach (WindowRecord record in byDepth)
                    {
                        matrix = record.matrix;
                        if (record.rect.Contains(e.mousePosition))
                        {
                            chosen = record;
                            s_FocusedWindow = record.id;
                            record.depth = -1;
                            break;
                        }
                    }
                    if (chosen != null || s_WindowsChanged)
                    {
                        byDepth = WindowsByDepth();
                        for (int i = 0; i < byDepth.Count; i++)
                            byDepth[i].depth = i;
                        s_WindowsChanged = false;
                    }
                    break;
                }
                case EventType.MouseUp:
                case EventType.MouseDrag:
                    chosen = GUIUtility.hotControl == 0 ? WindowUnderMouse() : WindowList.current.windows[s_FocusedWindow] as WindowRecord;
                    break;
                case EventType.DragUpdated:
                case EventType.DragPerform:
                case (EventType)15:
                    chosen = WindowUnderMouse();
                    break;
                default:
                    chosen = WindowList.current.windows[s_FocusedWindow] as WindowRecord;
                    break;
            }
            try
            {
                if (chosen != null)
                {
                    ApplyWindowGUIState(chosen);
                    IDList remembered = GUIUtility.currentIDList;
                    GUIUtility.SelectIDList(idList, chosen.id, true, e.type == EventType.Layout, true);
                    try
                    {
                        RunWindow(chosen);
                    }
                    finally
                    {
                        GUIUtility.SelectIDList(remembered, 0, false, false, true);
                    }
                    GUIUtility.SetDidGUIWindowsEatLastEvent(true);
                }
            }
            finally
            {
                matrix = savedMatrix;
                layout.Restore();
            }
        }

        private static WindowList WindowListOf(int ownerID)
        {
            if (ownerID == 0)
            {
                if (s_InGameWindows == null)
                    s_InGameWindows = new WindowList();
                return s_InGameWindows;
            }
            if (WindowList.byOwner == null)
                WindowList.byOwner = new Hashtable();
            WindowList list = WindowList.byOwner[ownerID] as WindowList;
            if (list == null)
            {
                list = new WindowList();
                WindowList.byOwner[ownerID] = list;
            }
            return list;
        }

        // Lays the windows out on the layout event (forgetting those not called since the last one) and draws
        // them back to front on the repaint.
        internal static void EndWindows(IDList idList)
        {
            GUILayoutState.Saved layout = GUILayoutState.Saved.Take();
            ResetPassState();
            try
            {
                switch (Event.current.type)
                {
                    case EventType.Layout:
                        LayOutWindows(idList);
                        break;
                    case EventType.Repaint:
                        DrawWindows(idList);
                        break;
                }
            }
            finally
            {
                layout.Restore();
            }
        }

        private static void LayOutWindows(IDList idList)
        {
            Hashtable kept = new Hashtable();
            IDList remembered = GUIUtility.currentIDList;
            try
            {
                foreach (DictionaryEntry entry in WindowList.current.windows)
                {
                    WindowRecord record = (WindowRecord)entry.Value;
                    if (!record.used)
                        continue;
                    GUILayoutOptionRecord[] options = record.forceRect
                        ? new GUILayoutOptionRecord[] { GUIAutoLayout.Width(record.rect.width), GUIAutoLayout.Height(record.rect.height) }
                        : null;
                    GUILayoutState.BeginWindow(record.id, record.style, options);
                    ApplyWindowGUIState(record);
                    GUIUtility.SelectIDList(idList, record.id, true, true, true);
                    RunWindow(record);
                    GUILayoutState.LayoutPass();
                    kept[entry.Key] = record;
                }
            }
            finally
            {
                GUIUtility.SelectIDList(remembered, 0, false, false, true);
            }
            WindowList.current.windows = kept;
        }

        private static void DrawWindows(IDList idList)
        {
            List<WindowRecord> records = WindowsByDepth();
            records.Reverse();
            IDList remembered = GUIUtility.currentIDList;
            try
            {
                foreach (WindowRecord record in records)
                {
                    ApplyWindowGUIState(record);
                    bool underMouse = record.rect.Contains(Event.current.mousePosition);
                    if (record.style != GUIStyle.none)
                        record.style.Draw(record.rect, record.title, underMouse, false, s_FocusedWindow == record.id, false);
                    if (underMouse)
                        GUIUtility.mouseUsed = true;
                    GUIUtility.SelectIDList(idList, record.id, true, false, true);
                    RunWindow(record);
                }
            }
            finally
            {
                GUIUtility.SelectIDList(remembered, 0, false, false, true);
            }
        }
    }
}
