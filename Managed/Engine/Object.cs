using System;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Base of every managed wrapper of an engine object. The engine writes both fields: the instance ID and the
    // address of the engine object (zero once the object is destroyed).
    [StructLayout(LayoutKind.Sequential)]
    public partial class Object
    {
        private int m_InstanceID;
        private IntPtr m_CachedPtr;

        public int GetInstanceID()
        {
            return m_InstanceID;
        }
    }

    public partial class Component : Object
    {
    }

    public partial class Behaviour : Component
    {
    }

    public partial class MonoBehaviour : Behaviour
    {
    }

    public partial class ScriptableObject : Object
    {
    }

    public sealed partial class GameObject : Object
    {
    }

    public class Transform : Component
    {
    }

    public class Camera : Behaviour
    {
    }

    public class Texture : Object
    {
    }

    public class RenderTexture : Texture
    {
    }

    public class Collider : Component
    {
    }

    public sealed class Mesh : Object
    {
    }
}
