using System.Collections;
using OxbelEngine;

// The playing field's launcher: the player presses, drags to aim and releases to fire the next shot of the
// level's list toward the aim point, which sits up and to the left of the finger. A row of icons shows the shots
// still to come. The class-level state is the level's shot state that the level controller and the shots read;
// each launcher's start begins it afresh. A release fires whenever its ray lands on the aim plane, wherever the
// press began, except that a press or release on a UI control is the control's and never fires.
public class ShotLauncher : MonoBehaviour
{
    private const float kRayLength = 100;
    private const float kLaunchForce = 15000;

    public static Shot[] shots = new Shot[0];
    public static int remainingShots;
    public static SpriteBase[] queueIcons = new SpriteBase[0];
    public static int nextShot;
    public static ArrayList liveShots = new ArrayList();
    public static bool inputEnabled = true;
    public static int skipFrames;

    public Transform spawnPoint;
    public Transform barrel;
    public AimMarker aimMarker;
    public SpriteBase launcherSprite;
    public RaycastHit lastHit;
    public float iconCursor;
    public float iconSpacing = -0.25f;
    public Vector3 aimOffset;
    public Vector3 queueAnchor;
    public Vector3 barrelAngles;
    public int aimLayerMask = GameLayers.AimRayMask;

    // Whether the press being held began on a UI control.
    private bool m_PressOnControl;

    void Start()
    {
        inputEnabled = false;
        if (ShotQueueAnchor.instance != null)
            queueAnchor = ShotQueueAnchor.instance.transform.position;
        bool shortAim = iPhoneSettings.model == GameLiterals.Launcher.ShortAimModel;
        aimOffset = shortAim ? new Vector3(-1, 1, 0) : new Vector3(-2, 1, 0);
        nextShot = 0;
        liveShots = new ArrayList();
        queueIcons = new SpriteBase[shots.Length];
        remainingShots = shots.Length;
        for (int i = 0; i < shots.Length; i++)
            queueIcons[i] = CreateQueueIcon(shots[i].gameObject.name + GameLiterals.Launcher.ShotIconSuffix);
    }

    void Update()
    {
        if (!InputAccepted())
            return;
        if (Input.GetMouseButtonDown(0))
        {
            m_PressOnControl = PointerIsOnControl();
            if (!m_PressOnControl)
                aimMarker.Show();
        }
        if (!m_PressOnControl)
            AimAndFire();
        if (Input.GetMouseButtonUp(0))
            m_PressOnControl = false;
    }

    private void AimAndFire()
    {
        if (Input.GetMouseButton(0))
            Aim();
        if (!Input.GetMouseButtonUp(0))
            return;
        aimMarker.Hide();
        if (nextShot < shots.Length && !PointerIsOnControl())
            Fire();
    }

    // The level's shot prefabs, queue icons and shots in flight are not held once its launcher is gone (see
    // LevelController.OnDestroy).
    void OnDestroy()
    {
        shots = new Shot[0];
        queueIcons = new SpriteBase[0];
        liveShots = new ArrayList();
    }

    // Input counts unless frames are being skipped, time runs slow or stopped, or input is off.
    private bool InputAccepted()
    {
        if (skipFrames > 0)
        {
            skipFrames--;
            return false;
        }
        if (Time.timeScale < 1.0f)
            return false;
        if (!inputEnabled)
        {
            if (aimMarker.IsShown())
                aimMarker.Hide();
            return false;
        }
        return true;
    }

    // A touch on a UI control (the pause button) is the control's alone, even where the aim plane lies behind it.
    private bool PointerIsOnControl()
    {
        RaycastHit hit;
        return Physics.Raycast(Camera.main.ScreenPointToRay(Input.mousePosition), out hit, kRayLength, 1 << GameLayers.UI);
    }

    // The aim point of the pointer; false when the pointer's ray does not land on the aim plane.
    private bool TryAimPoint(out Vector3 point)
    {
        Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
        point = ray.origin + aimOffset;
        point.z = spawnPoint.position.z;
        return Physics.Raycast(ray, out lastHit, kRayLength, aimLayerMask) &&
               lastHit.collider.gameObject.layer == GameLayers.Aim;
    }

    // Moves the marker to the aim point and turns the barrel toward it; off the aim plane the marker goes.
    private void Aim()
    {
        Vector3 point;
        if (!TryAimPoint(out point))
        {
            aimMarker.HideNow();
            return;
        }
        if (!aimMarker.IsShown())
            aimMarker.Show();
        aimMarker.MoveTo(point);
        TurnBarrelToward(point);
    }

    // Right of the barrel it looks at the aim point, turned a quarter turn about y so that its x angle alone tilts
    // it in the field's plane; left of it and above it stands straight up; left of it and below it stays as it is.
    private void TurnBarrelToward(Vector3 point)
    {
        Vector3 barrelPosition = barrel.position;
        if (point.x > barrelPosition.x)
        {
            barrel.LookAt(point);
            barrelAngles = barrel.eulerAngles;
            barrelAngles.y = 90;
            barrelAngles.z = 0;
            barrel.eulerAngles = barrelAngles;
        }
        else if (point.y > barrelPosition.y)
            barrel.eulerAngles = new Vector3(-90, 90, 0);
    }

    private void Fire()
    {
        Vector3 point;
        if (!TryAimPoint(out point))
            return;
        Shot shot = (Shot)Instantiate(shots[nextShot], spawnPoint.position, Quaternion.identity);
        liveShots.Add(shot);
        Vector3 direction = (point - barrel.position).normalized;
        shot.rigidbody.AddForce(direction * kLaunchForce);
        shot.PlayLaunchSound();
        AdvanceQueue();
        if (launcherSprite != null)
            launcherSprite.PlayAnim(GameLiterals.Animations.Fire);
        if (remainingShots > 0)
            SoundSettings.PlayEffect(gameObject);
    }

    // Places the icon of the resource name at the end of the queue row; null when there is no such icon.
    public SpriteBase CreateQueueIcon(string name)
    {
        string path = LevelController.useLowResAssets ? GameLiterals.Launcher.LowResIconPrefix + name : name;
        GameObject prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
            return null;
        GameObject icon = (GameObject)Instantiate(prefab);
        SpriteBase sprite = icon.GetComponent(typeof(SpriteBase)) as SpriteBase;
        icon.transform.parent = transform;
        Vector3 position = queueAnchor;
        position.x += iconCursor;
        icon.transform.position = position;
        icon.transform.rotation = transform.rotation;
        if (sprite != null)
            iconCursor += sprite.height + iconSpacing;
        return sprite;
    }

    public static void ClearShotList()
    {
        for (int i = 0; i < shots.Length; i++)
            shots[i] = null;
    }

    // Consumes the icon of the shot just fired and moves the others up the row; when that was the last shot,
    // tells the level controller.
    public void AdvanceQueue()
    {
        foreach (SpriteBase icon in queueIcons)
            if (icon != null)
                icon.transform.position -= new Vector3(icon.height + iconSpacing, 0, 0);
        if (queueIcons[nextShot] != null)
            Destroy(queueIcons[nextShot].gameObject);
        nextShot++;
        remainingShots--;
        if (remainingShots == 0 && LevelController.Instance != null)
            LevelController.Instance.OnShotsExhausted();
    }

    // Where the icon of the i-th shot still to come is.
    public static Vector3 GetQueueIconPosition(int i)
    {
        SpriteBase icon = queueIcons[nextShot + i];
        return icon != null ? icon.transform.position : Vector3.zero;
    }

    public static int GetNextShotIndex()
    {
        return nextShot;
    }

    public static void AddLiveShot(Shot shot)
    {
        liveShots.Add(shot);
    }

    public static void RemoveLiveShot(Shot shot)
    {
        liveShots.Remove(shot);
    }

    // Whether a shot is still in play; shots destroyed without being spent leave the list here.
    public static bool AnyShotAlive()
    {
        for (int i = liveShots.Count - 1; i >= 0; i--)
            if ((Shot)liveShots[i] == null)
                liveShots.RemoveAt(i);
        return liveShots.Count > 0;
    }

    public static void DisableInput()
    {
        inputEnabled = false;
    }
}
