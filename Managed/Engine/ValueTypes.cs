namespace OxbelEngine
{
    // The value types that native code exchanges by reference; their fields are in the engine's order.
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;
    }

    public struct Rect
    {
        private float m_XMin;
        private float m_YMin;
        private float m_Width;
        private float m_Height;
    }

    public struct Resolution
    {
        private int m_Width;
        private int m_Height;
        private int m_RefreshRate;
    }

    public struct Particle
    {
        private Vector3 m_Position;
        private Vector3 m_Velocity;
        private float m_Size;
        private float m_Rotation;
        private float m_AngularVelocity;
        private float m_Energy;
        private float m_StartEnergy;
        private Color m_Color;
    }

    public struct LayerMask
    {
        private int m_Mask;
    }

    public struct BoneWeight
    {
        private float m_Weight0;
        private float m_Weight1;
        private float m_Weight2;
        private float m_Weight3;
        private int m_BoneIndex0;
        private int m_BoneIndex1;
        private int m_BoneIndex2;
        private int m_BoneIndex3;
    }

    public struct Keyframe
    {
        private float m_Time;
        private float m_Value;
        private float m_InTangent;
        private float m_OutTangent;
    }
}
