using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // A part attached to a game object. The accessors find the first component of their class on the same game
    // object (null when none); a component without a game object raises OxbelException.
    public class Component : Object
    {
        // The game object's Transform, kept after the first look-up: a component never changes game objects and
        // a Transform is never taken from its game object. Once the component is destroyed (its engine pointer
        // is gone) the engine is asked again, which raises as it always did.
        private Transform m_Transform;

        public Transform transform
        {
            [MethodImpl(Inlining.Aggressive)]
            get
            {
                if ((object)m_Transform == null || !HasEngineObject)
                    m_Transform = INTERNAL_get_transform();
                return m_Transform;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern Transform INTERNAL_get_transform();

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

    // The components the object model hands out; those without members here get theirs with their engine parts.
    // Makes its game object a body that the physics scene moves. Forces from scripts are plain forces (mode 0);
    // a kinematic body ignores them and follows MovePosition and MoveRotation instead.
    public class Rigidbody : Component
    {
        public Vector3 velocity
        {
            get { Vector3 value; INTERNAL_get_velocity(out value); return value; }
            set { INTERNAL_set_velocity(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_get_velocity(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_velocity(ref Vector3 value);

        public extern bool isKinematic
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public void AddForce(Vector3 force)
        {
            INTERNAL_CALL_AddForce(this, ref force, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_AddForce(Rigidbody self, ref Vector3 force, int mode);

        public void AddForceAtPosition(Vector3 force, Vector3 position)
        {
            INTERNAL_CALL_AddForceAtPosition(this, ref force, ref position, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_AddForceAtPosition(Rigidbody self, ref Vector3 force,
                                                                    ref Vector3 position, int mode);

        // Full force at the centre, fading to nothing at the radius; the upwards modifier lowers the centre.
        public void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                      float upwardsModifier)
        {
            INTERNAL_CALL_AddExplosionForce(this, explosionForce, ref explosionPosition, explosionRadius,
                                            upwardsModifier, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_AddExplosionForce(Rigidbody self, float explosionForce,
                                                                   ref Vector3 explosionPosition,
                                                                   float explosionRadius, float upwardsModifier,
                                                                   int mode);

        // A kinematic body sweeps there in the next physics step; other bodies jump there.
        public void MovePosition(Vector3 position)
        {
            INTERNAL_CALL_MovePosition(this, ref position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_MovePosition(Rigidbody self, ref Vector3 position);

        public void MoveRotation(Quaternion rotation)
        {
            INTERNAL_CALL_MoveRotation(this, ref rotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_MoveRotation(Rigidbody self, ref Quaternion rotation);

        public void Sleep()
        {
            INTERNAL_CALL_Sleep(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Sleep(Rigidbody self);
    }

    public class Light : Behaviour
    {
        public Color color
        {
            get
            {
                Color value;
                INTERNAL_get_color(out value);
                return value;
            }
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_color(ref Color value);
    }

    // Draws its game object with its materials; slot 0 is the one most objects use.
    public class Renderer : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The material of slot 0, made this renderer's own copy on first use.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The material of slot 0 as assigned, shared with whatever else uses it.
        public extern Material sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The renderer's own copies of all its materials.
        public extern Material[] materials
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The world-space box around what the renderer draws.
        public extern Bounds bounds
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    // Draws the mesh of the MeshFilter beside it.
    public class MeshRenderer : Renderer
    {
    }

    // Draws a mesh whose vertices follow a list of bone transforms.
    public class SkinnedMeshRenderer : Renderer
    {
        // In the order of the mesh's bind poses.
        public extern Transform[] bones
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    // Hands its mesh to the renderer on the same game object.
    public class MeshFilter : Component
    {
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    public class GUIElement : Behaviour
    {
    }

    public class GUIText : GUIElement
    {
        // The element's own copy of its material (the built-in font material when it has none).
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    public class GUITexture : GUIElement
    {
        public Color color
        {
            get
            {
                Color value;
                INTERNAL_get_color(out value);
                return value;
            }
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void INTERNAL_set_color(ref Color value);

        // Null clears it.
        public extern Texture texture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    // Gives its game object a shape in the physics scene; the shape moves with the nearest rigid body on the game
    // object or above it, or stays where its transform puts it.
    public class Collider : Component
    {
        // Null for a collider that no rigid body moves.
        public extern Rigidbody attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isTrigger
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The point of the collider's world bounding box nearest to position (position itself when inside).
        public Vector3 ClosestPointOnBounds(Vector3 position)
        {
            return INTERNAL_CALL_ClosestPointOnBounds(this, ref position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Vector3 INTERNAL_CALL_ClosestPointOnBounds(Collider self, ref Vector3 position);

        private static bool Internal_Raycast(Collider col, Ray ray, out RaycastHit hitInfo, float distance)
        {
            return INTERNAL_CALL_Internal_Raycast(col, ref ray, out hitInfo, distance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern bool INTERNAL_CALL_Internal_Raycast(Collider col, ref Ray ray, out RaycastHit hitInfo,
                                                                  float distance);

        // A ray against this collider alone.
        public bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
        {
            return Internal_Raycast(this, ray, out hitInfo, distance);
        }
    }

    // Renders the scene from its game object's place; converts between world points and pixels of its target.
    public class Camera : Behaviour
    {
        // Half the height of the view in world units, for orthographic cameras.
        public extern float orthographicSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The size of the camera's viewport in pixels.
        public extern float pixelWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float pixelHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // x and y in pixels from the bottom left, z the distance in front of the camera in world units.
        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            return INTERNAL_CALL_WorldToScreenPoint(this, ref position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 position);

        public Vector3 ScreenToWorldPoint(Vector3 position)
        {
            return INTERNAL_CALL_ScreenToWorldPoint(this, ref position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Vector3 INTERNAL_CALL_ScreenToWorldPoint(Camera self, ref Vector3 position);

        // The ray from the camera through a point in pixels (z is not used).
        public Ray ScreenPointToRay(Vector3 position)
        {
            return INTERNAL_CALL_ScreenPointToRay(this, ref position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Ray INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 position);

        // The first enabled camera on a game object tagged "MainCamera"; null when there is none.
        public static extern Camera main
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static Camera mainCamera
        {
            get { return main; }
        }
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
        // Starts or stops spawning; particles already alive play out.
        public extern bool emit
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
