using System;
using System.Collections.Generic;

namespace OxbelEngine
{
    // Answers the engine's questions about script classes from their attributes; native code calls both by name.
    public class AttributeHelperEngine
    {
        // The component types a script class requires: null when none; a single attribute declared on a direct
        // subclass of MonoBehaviour gives its three slots as they are (nulls included), otherwise the non-null
        // types of every attribute from the class up to MonoBehaviour, in declaration order.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                object[] attributes = klass.GetCustomAttributes(typeof(RequiredComponentsAttribute), false);
                foreach (RequiredComponentsAttribute attribute in attributes)
                {
                    if (required == null && attributes.Length == 1 && klass.BaseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.m_Type0, attribute.m_Type1, attribute.m_Type2 };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_Type0 != null)
                        required.Add(attribute.m_Type0);
                    if (attribute.m_Type1 != null)
                        required.Add(attribute.m_Type1);
                    if (attribute.m_Type2 != null)
                        required.Add(attribute.m_Type2);
                }
                klass = klass.BaseType;
            }
            return required == null ? null : required.ToArray();
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            for (; klass != null && klass != typeof(MonoBehaviour); klass = klass.BaseType)
            {
                if (klass.GetCustomAttributes(typeof(RunInEditorAttribute), false).Length != 0)
                    return true;
            }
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
}
