// The texts of the tween argument tables: the keys scripts fill, and the family and variant texts the entry points
// write. Every key is lower case, because the entry points lower-case the keys of the tables they are given.
public static class TweenKeys
{
    public const string Id = "id";
    public const string Target = "target";
    public const string Family = "family";
    public const string Variant = "variant";
    public const string Duration = "duration";
    public const string Delay = "delay";
    public const string Ease = "ease";
    public const string Loop = "loop";
    public const string ColorProperty = "colorproperty";
    public const string Space = "space";
    public const string Local = "local";
    public const string RealTime = "realtime";

    public const string Speed = "speed";
    public const string Amount = "amount";
    public const string From = "from";
    public const string To = "to";
    public const string Color = "color";
    public const string Alpha = "alpha";
    public const string Red = "r";
    public const string Green = "g";
    public const string Blue = "b";
    public const string AlphaComponent = "a";
    public const string Volume = "volume";
    public const string Pitch = "pitch";
    public const string AudioSource = "audiosource";
    public const string Clip = "clip";
    public const string Position = "position";
    public const string Rotation = "rotation";
    public const string Scale = "scale";
    public const string X = "x";
    public const string Y = "y";
    public const string Z = "z";
    public const string Axis = "axis";
    public const string LookTarget = "looktarget";
    public const string UpVector = "up";
    public const string TurnTime = "turntime";
    public const string Path = "path";
    public const string JoinPath = "joinpath";
    public const string FaceAlongPath = "facealongpath";
    public const string PathLead = "pathlead";
    public const string IncludeChildren = "includechildren";
    public const string ChildMarker = "childcopy";

    // Callbacks name a method; "<callback>target" names the object that receives it (the tween's own object when
    // absent) and "<callback>params" the value it is sent.
    public const string StartCallback = "onstart";
    public const string UpdateCallback = "onupdate";
    public const string CompleteCallback = "oncomplete";
    public const string ParameterSuffix = "params";
    // Where a Number tween leaves its current value for the update callback.
    public const string UpdateParameter = UpdateCallback + ParameterSuffix;

    // Families.
    public const string Number = "number";
    public const string Tint = Color;
    public const string Sound = "sound";
    public const string Translation = "move";
    public const string Scaling = Scale;
    public const string Turning = "rotate";
    public const string Jitter = "jitter";
    public const string Kick = "kick";
    public const string Facing = "face";
    public const string OneShot = "oneshot";

    // Variants; Jitter and Kick name what they shake by the texts of Position, Scale and Rotation, Number names the
    // type of its value.
    public const string ToVariant = To;
    public const string Add = "add";
    public const string By = "by";
    public const string FloatValue = "float";
    public const string Vector2Value = "vector2";
    public const string Vector3Value = "vector3";
    public const string ColorValue = Color;
    public const string RectValue = "rect";
}
