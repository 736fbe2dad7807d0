using System;

namespace OxbelEngine
{
    // Answers the engine's questions about script classes from their attributes.
    public class AttributeHelperEngine
    {
        public static Type[] GetRequiredComponents(Type klass)
        {
            return null;
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            return false;
        }
    }

    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }

    public sealed class Application
    {
        // Called by the engine for every report while a log callback is registered.
        private static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
        }
    }

    public class GUIUtility
    {
        private static int s_KeyboardControl;

        internal static int Internal_GetKeyboardControl()
        {
            return s_KeyboardControl;
        }

        internal static void Internal_SetKeyboardControl(int id)
        {
            s_KeyboardControl = id;
        }
    }
}
