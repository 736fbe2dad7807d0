using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    public enum FocusType { Native = 0, Keyboard = 1, Passive = 2 }

    // A control told when it gains or loses the keyboard focus (its state object implements this).
    public interface IKeyboardControlListener
    {
        void OnKeyboardFocusGained();
        void OnKeyboardFocusLost();
    }

    // The control IDs of one script: the engine's list behind it hands out the same ID to the same control in
    // every GUI event, as long as the script issues its controls in the same order.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class IDList
    {
        internal IntPtr m_Ptr;
        internal List<int> focusableIDs = new List<int>();

        internal static Hashtable stateObjects = new Hashtable();
        internal static Hashtable namedControls = new Hashtable();
        internal static string nextControlName;

        public IDList(IntPtr list)
        {
            m_Ptr = list;
        }

        internal sealed class NamedControl
        {
            public int windowID;
            public int controlID;
            public int scriptInstanceID;

            public NamedControl(int windowID, int controlID, int scriptInstanceID)
            {
                this.windowID = windowID;
                this.controlID = controlID;
                this.scriptInstanceID = scriptInstanceID;
            }
        }

        internal int GetNext(int hint, FocusType focus)
        {
            return GetNext(hint, focus, GUIUtility.noRect);
        }

        internal int GetNext(int hint, FocusType focus, Rect rect)
        {
            Event current = Event.current;
            if (current.rawType == EventType.Used)
                return -1;
            int id = CalculateNextFromHintList(m_Ptr, hint);
            if (nextControlName != null)
            {
                int windowID = WindowRecord.current != null ? WindowRecord.current.id : -1;
                namedControls[nextControlName] = new NamedControl(windowID, id, GUIUtility.GetScriptInstanceID());
                nextControlName = null;
            }
            if (current.rawType != EventType.Layout && current.rawType == EventType.KeyDown && GUI.enabled)
            {
                if (GUIUtility.IsFocusable(focus))
                {
                    focusableIDs.Add(id);
                    GUIUtility.AdvanceTabSearch(id);
                }
                if (rect != GUIUtility.noRect)
                    GUIUtility.controlRects[id] = rect;
            }
            return id;
        }

        internal void Reset(bool resetFocusable)
        {
            if (focusableIDs == null)
            {
                Debug.LogError("GUI control ID list has no focusable list");
                return;
            }
            ResetIdx(m_Ptr);
            if (resetFocusable)
                focusableIDs.Clear();
        }

        internal void SkipToControlID(int id)
        {
            Internal_SkipToControlID(m_Ptr, id);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int Internal_SkipToControlID(IntPtr list, int id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern int CalculateNextFromHintList(IntPtr list, int hint);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void ResetIdx(IntPtr list);
    }

    // The GUI's state between controls: control IDs, the control holding the mouse (hot) and the one with the
    // keyboard, Tab navigation, and the brackets of every OnGUI call.
    public class GUIUtility
    {
        internal static Rect noRect = new Rect(0, 0, 1, 1);
        internal static Hashtable controlRects = new Hashtable();
        private static int s_TabSearchState;
        private static int s_TabFirst, s_TabPrevious, s_TabNext, s_TabLast;
        internal static IDList currentIDList;
        private static int s_HotControl;
        private static int s_KeyboardControl;
        private static int s_SkinMode;
        private static int s_ScriptInstanceID;
        internal static bool insideGUI;
        internal static Vector2 guiToScreenOffset;

        public static int GetControlID(FocusType focus) { return GetControlID(0, focus); }
        public static int GetControlID(int hint, FocusType focus) { return currentIDList.GetNext(hint, focus); }
        public static int GetControlID(GUIContent contents, FocusType focus) { return GetControlID(contents.hash, focus); }
        public static int GetControlID(FocusType focus, Rect position) { return GetControlID(0, focus, position); }
        public static int GetControlID(int hint, FocusType focus, Rect position) { return currentIDList.GetNext(hint, focus, position); }
        public static int GetControlID(GUIContent contents, FocusType focus, Rect position) { return GetControlID(contents.hash, focus, position); }

        internal static bool IsFocusable(FocusType focus)
        {
            return focus != FocusType.Native && focus != FocusType.Passive;
        }

        internal static void AdvanceTabSearch(int id)
        {
            switch (s_TabSearchState)
            {
                case 1:
                    if (s_TabFirst == 0)
                        s_TabFirst = id;
                    if (id == s_KeyboardControl)
                        s_TabSearchState = 2;
                    else
                        s_TabPrevious = id;
                    break;
                case 2:
                    s_TabNext = id;
                    s_TabSearchState = 3;
                    break;
            }
            // The last focusable control of the pass: where a backwards Tab wraps to from the first one.
            if (s_TabSearchState != 0)
                s_TabLast = id;
        }

        public static object GetStateObject(Type t, int controlID)
        {
            object o = IDList.stateObjects[controlID];
            if (o == null || o.GetType() != t)
            {
                o = Activator.CreateInstance(t);
                IDList.stateObjects[controlID] = o;
            }
            return o;
        }

        public static object QueryStateObject(Type t, int controlID)
        {
            object o = IDList.stateObjects[controlID];
            return o != null && t.IsInstanceOfType(o) ? o : null;
        }

        public static int hotControl
        {
            get { return s_HotControl; }
            set { s_HotControl = value; }
        }

        public static int keyboardControl
        {
            get { return s_KeyboardControl; }
            set
            {
                IKeyboardControlListener lost = QueryStateObject(typeof(IKeyboardControlListener), s_KeyboardControl) as IKeyboardControlListener;
                if (lost != null)
                    lost.OnKeyboardFocusLost();
                s_KeyboardControl = value;
                SetKeyboardScriptInstanceID(s_ScriptInstanceID);
                IKeyboardControlListener gained = QueryStateObject(typeof(IKeyboardControlListener), value) as IKeyboardControlListener;
                if (gained != null)
                    gained.OnKeyboardFocusGained();
            }
        }

        public static int GetScriptInstanceID() { return s_ScriptInstanceID; }

        internal static void RequireGUIPass()
        {
            if (!insideGUI)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        public static void ExitGUI()
        {
            throw new GUIExitException();
        }

        internal static GUISkin GetDefaultSkin()
        {
            return Internal_LoadSkin(s_SkinMode) as GUISkin;
        }

        internal static void ClearControlRects()
        {
            controlRects.Clear();
        }

        public static void SetNextControlName(string name) { IDList.nextControlName = name; }

        public static void FocusControl(string name)
        {
            IDList.NamedControl named = IDList.namedControls[name] as IDList.NamedControl;
            if (named == null || named.controlID == s_KeyboardControl)
                return;
            keyboardControl = named.controlID;
            GUI.FocusWindow(named.windowID);
            SetKeyboardScriptInstanceID(named.scriptInstanceID);
        }

        public static string GetNameOfFocusedControl()
        {
            if (s_KeyboardControl < 0)
                return "";
            foreach (DictionaryEntry entry in IDList.namedControls)
                if (((IDList.NamedControl)entry.Value).controlID == s_KeyboardControl)
                    return (string)entry.Key;
            return "";
        }

        internal static void MoveKeyboardFocus(int fromID, bool forward, bool passOn)
        {
            List<int> ids = currentIDList.focusableIDs;
            int count = ids.Count;
            int i = fromID == -1 ? -1 : ids.IndexOf(fromID);
            if (i == -1 && !forward)
                i = count;
            i += forward ? 1 : -1;
            if (i >= 0 && i < count)
                keyboardControl = ids[i];
            else if (i < 0)
            {
                if (passOn)
                    SetKeyboardDirection(-1);
                else if (count > 0)
                    keyboardControl = ids[count - 1];
            }
            else
            {
                if (passOn)
                    SetKeyboardDirection(1);
                else if (count > 0)
                    keyboardControl = ids[0];
            }
        }

        internal static void MoveKeyboardFocus(bool forward)
        {
            MoveKeyboardFocus(s_KeyboardControl, forward, true);
        }

        internal static void HandleTabKey()
        {
            Event e = Event.current;
            if (e.rawType != EventType.KeyDown || e.keyCode != KeyCode.Tab)
                return;
            if (currentIDList.focusableIDs.Contains(s_KeyboardControl))
                MoveKeyboardFocus(s_KeyboardControl, !e.shift, false);
        }

        public static Vector2 GUIToScreenPoint(Vector2 guiPoint) { return GUIClip.Unclip(guiPoint) + guiToScreenOffset; }
        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint) { return GUIClip.Clip(screenPoint) - guiToScreenOffset; }

        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 m = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Vector3 pivot = new Vector3(p.x, p.y, 0);
            GUI.matrix = Matrix4x4.TRS(pivot, Quaternion.Euler(0, 0, angle), Vector3.one) *
                         Matrix4x4.TRS(-pivot, Quaternion.identity, Vector3.one) * m;
        }

        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 m = GUI.matrix;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Vector3 pivot = new Vector3(p.x, p.y, 0);
            GUI.matrix = Matrix4x4.TRS(pivot, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                         Matrix4x4.TRS(-pivot, Quaternion.identity, Vector3.one) * m;
        }

        // ---- The brackets of a GUI call (the engine calls these) ----

        internal static void BeginGUI(Event evt, int skinMode, int instanceID, bool useGUILayout, IDList idList)
        {
            insideGUI = true;
            s_SkinMode = skinMode;
            s_ScriptInstanceID = instanceID;
            GUI.skin = null;
            Event.current = evt;
            GUI.BeginCall();
            GUIClip.Begin(evt, (int)evt.rawType);
            SelectIDList(idList, instanceID, false, evt.rawType == EventType.Layout, true);
            if (useGUILayout)
                GUILayoutState.Begin(instanceID);
            GUI.changed = false;
        }

        internal static void EndGUI(bool useGUILayout, bool doWindows, IDList idList)
        {
            try
            {
                currentIDList = idList;
                if (useGUILayout && Event.current.rawType == EventType.Layout)
                    GUILayoutState.Layout();
                if (doWindows)
                    GUI.EndWindows(GetInGameWindowsIDList());
                SelectIDList(idList, s_ScriptInstanceID, false, false, true);
                GUIClip.End((int)Event.current.rawType);
            }
            finally
            {
                Event.current = null;
                Internal_ExitGUI();
                insideGUI = false;
                currentIDList = null;
            }
        }

        internal static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                return false;
            GUIClip.EndThroughException();
            Internal_ExitGUI();
            insideGUI = false;
            currentIDList = null;
            return true;
        }

        internal static void SelectIDList(IDList idList, int instanceID, bool isWindow, bool resetFocusable, bool resetPosition)
        {
            currentIDList = idList;
            GUILayoutState.SelectIDList(instanceID, isWindow);
            if (resetPosition && currentIDList != null)
                currentIDList.Reset(resetFocusable);
        }

        internal static void BeginTabControlSearch()
        {
            s_TabLast = s_TabNext = s_TabPrevious = s_TabFirst = 0;
            s_TabSearchState = 1;
        }

        internal static void EndTabControlSearch(int direction)
        {
            if (s_TabSearchState == 0)
            {
                Debug.LogError("Tab search ended without being started, direction " + direction);
                return;
            }
            if (direction == 1)
            {
                if (s_TabSearchState == 1 || s_TabSearchState == 2)
                    s_KeyboardControl = s_TabFirst;
                else if (s_TabSearchState == 3)
                    s_KeyboardControl = s_TabNext;
                else
                    Debug.Log("Unexpected tab search state " + s_TabSearchState);
            }
            else if (direction == -1)
            {
                if (s_TabSearchState == 1)
                    s_KeyboardControl = s_TabLast;
                else if (s_TabSearchState == 2 || s_TabSearchState == 3)
                    s_KeyboardControl = s_TabPrevious != 0 ? s_TabPrevious : s_TabLast;
                else
                    Debug.Log("Unexpected tab search state " + s_TabSearchState);
            }
        }

        internal static int Internal_GetKeyboardControl() { return s_KeyboardControl; }
        internal static void Internal_SetKeyboardControl(int id) { s_KeyboardControl = id; }

        public static bool mouseUsed
        {
            get { return GetMouseUsed(); }
            set { SetMouseUsed(value); }
        }

        public static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool textFieldInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        internal static extern string compositionString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        internal static Vector2 textFieldCursorPos
        {
            get { Vector2 v; INTERNAL_get_textFieldCursorPos(out v); return v; }
            set { INTERNAL_set_textFieldCursorPos(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_get_textFieldCursorPos(out Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_set_textFieldCursorPos(ref Vector2 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern object Internal_LoadSkin(int skinNo);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_ExitGUI();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern IDList GetInGameWindowsIDList();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetHasKeyboardControl(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetKeyboardDirection(int direction);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetKeyboardDirection();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool CurrentScriptHasKeyboardFocus();
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool GetMouseUsed();
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void SetMouseUsed(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetKeyboardScriptInstanceID(int instanceID);
    }
}
