using System;

namespace OxbelEngine
{
    // Marks a private field for serialization.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute
    {
    }

    // Keeps a serialized field out of the inspector.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class HideInInspector : Attribute
    {
    }

    // Serializes every private field of the class.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }

    // The components a script needs on its game object; they are added with it.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequiredComponentsAttribute : Attribute
    {
        internal Type m_Type0;
        internal Type m_Type1;
        internal Type m_Type2;

        public RequiredComponentsAttribute(Type requiredComponent)
        {
            m_Type0 = requiredComponent;
        }
    }

    // Marks a script class that runs in the editor.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class RunInEditorAttribute : Attribute
    {
    }

    // The caption of a component class.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class ComponentCaptionAttribute : Attribute
    {
        internal string m_Caption;

        public ComponentCaptionAttribute(string caption)
        {
            m_Caption = caption;
        }
    }
}
