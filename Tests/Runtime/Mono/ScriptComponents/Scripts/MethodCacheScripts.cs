using System.Collections;
using OxbelEngine;

// Script classes whose method signatures the method cache accepts or refuses.
public class StartAsCoroutine : MonoBehaviour
{
    IEnumerator Start() { yield return null; }
}

public class StartPlain : MonoBehaviour
{
    void Start() { }
}

public class UpdateAsCoroutine : MonoBehaviour
{
    IEnumerator Update() { yield return null; }
}

public class UpdateWithParameter : MonoBehaviour
{
    void Update(int frame) { }
}

public class CollisionWithCollider : MonoBehaviour
{
    void OnCollisionEnter(Collider other) { }
}

public class CollisionWithObject : MonoBehaviour
{
    void OnCollisionEnter(object other) { }
}

public class TriggerWithComponent : MonoBehaviour
{
    void OnTriggerEnter(Component other) { }
}

public class TriggerWithCamera : MonoBehaviour
{
    void OnTriggerEnter(Camera other) { }
}

public class LevelLoadedWithInt : MonoBehaviour
{
    void OnLevelWasLoaded(int level) { }
}

public class LevelLoadedWithFloat : MonoBehaviour
{
    void OnLevelWasLoaded(float level) { }
}

public class QuitWithBool : MonoBehaviour
{
    void OnApplicationQuit(bool quitting) { }
}

public class TwoParameterMessage : MonoBehaviour
{
    void OnBecameVisible(int a, int b) { }
}

public class BaseWithUpdate : MonoBehaviour
{
    protected void Update() { ScriptLog.Add("base Update"); }
    void LateUpdate() { ScriptLog.Add("base LateUpdate"); }
}

public class DerivedWithUpdate : BaseWithUpdate
{
    new void Update() { ScriptLog.Add("derived Update"); }
}

public abstract class AbstractScript : MonoBehaviour
{
}

public class NotAScript
{
}
