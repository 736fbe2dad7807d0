using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // A part attached to a game object. The accessors find the first component of their class on the same game
    // object (null when none); a component without a game object raises OxbelException.
    public class Component : Object
    {
        public extern Transform transform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Rigidbody rigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Light light
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Renderer renderer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern AudioSource audio
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern GUIText guiText
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern GUITexture guiTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern Collider collider
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Null (no exception) for a component without a game object.
        public extern GameObject gameObject
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component GetComponent(Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Component[] GetComponents(Type type);

        public Component GetComponentInChildren(Type t)
        {
            return gameObject.GetComponentInChildren(t);
        }

        public Component[] GetComponentsInChildren(Type t, bool includeInactive)
        {
            return gameObject.GetComponentsInChildren(t, includeInactive);
        }

        public T[] GetComponentsInChildren<T>(bool includeInactive) where T : Component
        {
            return gameObject.GetComponentsInChildren<T>(includeInactive);
        }

        public T[] GetComponentsInChildren<T>() where T : Component
        {
            return GetComponentsInChildren<T>(false);
        }

        public void SendMessage(string methodName, object value)
        {
            gameObject.SendMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessage(string methodName)
        {
            gameObject.SendMessage(methodName, null, SendMessageOptions.RequireReceiver);
        }

        public void BroadcastMessage(string methodName, object value)
        {
            gameObject.BroadcastMessage(methodName, value, SendMessageOptions.RequireReceiver);
        }

        public void SendMessageUpwards(string methodName, object value)
        {
            gameObject.SendMessageUpwards(methodName, value, SendMessageOptions.RequireReceiver);
        }
    }

    // A component that can be switched on and off; enabled behaviours take part in the update lists.
    public class Behaviour : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    // Passed through to the message calls unchanged; the engine does not act on it.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }

    // Component classes whose members belong to other parts of the engine API; the object model hands them out.
    public class Rigidbody : Component
    {
    }

    public class Light : Behaviour
    {
    }

    public class Renderer : Component
    {
    }

    public class GUIElement : Behaviour
    {
    }

    public class GUIText : GUIElement
    {
    }

    public class GUITexture : GUIElement
    {
    }

    public class Collider : Component
    {
    }

    public class Camera : Behaviour
    {
    }

    public class ConstantForce : Behaviour
    {
    }

    public class NetworkView : Behaviour
    {
    }

    public class Joint : Component
    {
    }

    public class HingeJoint : Joint
    {
    }

    public class ParticleEmitter : Component
    {
    }
}
