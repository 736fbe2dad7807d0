using System;
using System.Collections;
using OxbelEngine;

// Advances the frame animations of every animating sprite: once a rendered frame its coroutine measures the
// real time since its previous pass and calls each registered sprite's StepAnim with it, so sprite animations
// keep their own pace whatever the game's time scale is, also at 0. The pump lives on a game object of its own,
// made on first use and kept across level loads; SpriteBase registers and unregisters itself. Main thread only.
public class SpriteAnimationPump : MonoBehaviour
{
    private const string kObjectName = "SpriteAnimationPump";

    private static SpriteAnimationPump s_Instance;
    // The registered sprites, newest first; a sprite is on it while its animating flag says so.
    private static VuLinkedList<SpriteRoot> s_Sprites = new VuLinkedList<SpriteRoot>();
    // The running pass's walk. The list corrects it when a sprite leaves during its step, whichever sprite that is.
    private static VuListCursor<SpriteRoot> s_Walk;
    // Counts the passes; a sprite that joins during a pass waits for the next one.
    private static int s_Pass;
    private static bool s_PumpStarted;
    // True while no pass loop runs.
    private static bool s_PumpIdle = true;

    // The pump, made when there is none (a destroyed one counts as none).
    public static SpriteAnimationPump Instance
    {
        get
        {
            if (s_Instance == null)
            {
                GameObject holder = new GameObject(kObjectName);
                s_Instance = (SpriteAnimationPump)holder.AddComponent(typeof(SpriteAnimationPump));
            }
            return s_Instance;
        }
    }

    public static bool pumpStarted
    {
        get { return s_PumpStarted; }
    }

    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    // The pass loop dies with the pump: the next Add makes a new pump and starts it again.
    void OnDestroy()
    {
        if (s_Instance != null && s_Instance != this)
            return;
        s_PumpStarted = false;
        s_PumpIdle = true;
        if (s_Walk != null)
            s_Walk.End();
        s_Walk = null;
    }

    public void StartPump()
    {
        if (s_PumpStarted)
            return;
        s_PumpStarted = true;
        StartCoroutine(PumpStartRoutine());
    }

    // Waits until an earlier pass loop has wound down, then starts a new one.
    public IEnumerator PumpStartRoutine()
    {
        while (!s_PumpIdle)
            yield return null;
        StartCoroutine(PumpRoutine());
    }

    // One pass a frame until the pump stops.
    public static IEnumerator PumpRoutine()
    {
        float startTime = Time.realtimeSinceStartup;
        s_PumpIdle = false;
        s_Walk = s_Sprites.Begin();
        while (s_PumpStarted)
        {
            yield return null;
            if (!s_PumpStarted)
                break;
            float now = Time.realtimeSinceStartup;
            float elapsed = now - startTime;
            startTime = now;
            StepAll(s_Walk, elapsed);
        }
        s_PumpIdle = true;
    }

    // A sprite that leaves and joins again during its own step (an animation that ends and starts the next)
    // comes back at the head of the list, where the walk would reach it again: it is skipped until the next pass.
    private static void StepAll(VuListCursor<SpriteRoot> walk, float elapsed)
    {
        ++s_Pass;
        for (walk.Begin(s_Sprites); !walk.Done; walk.AdvanceKeep())
        {
            SpriteBase sprite = (SpriteBase)walk.Current;
            if (sprite.joinedPass == s_Pass)
                continue;
            try
            {
                sprite.StepAnim(elapsed);
            }
            catch (Exception failure)
            {
                // One broken sprite must not stop every other sprite's animation.
                Debug.LogError("Sprite \"" + sprite.name + "\" stopped animating: " + failure);
                sprite.LeaveAnimationPump();
            }
        }
    }

    // Starts the pump when it is not running (the first sprite, or the first after the pump was destroyed).
    public static void Add(SpriteBase s)
    {
        s.joinedPass = s_Pass;
        s_Sprites.Add(s);
        if (!s_PumpStarted)
            Instance.StartPump();
    }

    public static void Remove(SpriteBase s)
    {
        s_Sprites.Remove(s);
    }
}
