namespace OxbelEngine
{
    // How time wraps at the ends of clips, states and curves.
    public enum WrapMode
    {
        Default = 0,
        Once = 1,
        Clamp = 1,
        Loop = 2,
        PingPong = 4,
        ClampForever = 8,
    }
}
