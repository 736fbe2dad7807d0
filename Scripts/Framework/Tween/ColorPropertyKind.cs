// The material colour a tint tween drives: each member's name is the shader property it reads and writes.
public enum ColorPropertyKind
{
    _Color = 0,
    _SpecColor = 1,
    _Emission = 2,
    _ReflectColor = 3,
    _TintColor = 4,
}
