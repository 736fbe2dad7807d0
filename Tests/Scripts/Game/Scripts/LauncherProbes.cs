using OxbelEngine;
using Object = OxbelEngine.Object;

// Sets up a launcher over an aim plane with a list of shot prefabs, for the C++ tests to aim and fire.
public static class LauncherProbe
{
    private static ShotLauncher s_Launcher;

    // The aim plane covers x from -8 to 8 around the origin; the launcher stands at its lower left.
    public static void MakeField(int shotCount)
    {
        GameObject plane = new GameObject("AimPlane");
        plane.layer = GameLayers.Aim;
        plane.AddComponent<BoxCollider>().size = new Vector3(16, 20, 1);
        Shot[] shots = new Shot[shotCount];
        for (int i = 0; i < shotCount; i++)
            shots[i] = (Shot)LevelFileProbe.ShotPrefab(i % 2 == 0 ? "Even" : "Odd").GetComponent(typeof(Shot));
        ShotLauncher.shots = shots;
        GameObject launcher = new GameObject("Launcher");
        launcher.transform.position = new Vector3(-8, -8, 0);
        s_Launcher = (ShotLauncher)launcher.AddComponent(typeof(ShotLauncher));
        s_Launcher.spawnPoint = launcher.transform;
        s_Launcher.barrel = launcher.transform;
        s_Launcher.aimMarker = (AimMarker)new GameObject("Marker").AddComponent(typeof(AimMarker));
    }

    // The marker's picture: a child drawn with a copy of the material.
    public static void GiveMarkerAPicture(Material material)
    {
        GameObject picture = new GameObject("Picture");
        picture.transform.parent = s_Launcher.aimMarker.transform;
        picture.AddComponent<MeshRenderer>().sharedMaterial = material;
    }

    public static string MarkerOpacity()
    {
        Transform picture = s_Launcher.aimMarker.transform.Find("Picture");
        return FieldProbe.F(picture.renderer.material.color.a);
    }

    // A control on the UI layer in front of the aim plane, 2 units square around (x, y).
    public static void MakeControl(float x, float y)
    {
        GameObject control = new GameObject("Control");
        control.layer = GameLayers.UI;
        control.transform.position = new Vector3(x, y, -1);
        control.AddComponent<BoxCollider>().size = new Vector3(2, 2, 0.2f);
    }

    public static void EnableInput()
    {
        ShotLauncher.inputEnabled = true;
    }

    public static void DisableInput()
    {
        ShotLauncher.DisableInput();
    }

    public static void SkipFrames(int frames)
    {
        ShotLauncher.skipFrames = frames;
    }

    public static void SetTimeScale(float scale)
    {
        Time.timeScale = scale;
    }

    // Where the barrel points (its z axis), in the plane of the field.
    public static string BarrelCourse()
    {
        Vector3 course = s_Launcher.barrel.forward;
        return FieldProbe.F(course.x) + "," + FieldProbe.F(course.y);
    }

    // The shots fired so far, in order, and what the launcher says of its queue and the marker.
    public static string Fired()
    {
        string fired = "";
        foreach (Shot shot in ShotLauncher.liveShots)
            fired += (fired.Length > 0 ? "," : "") + (shot == null ? "gone" : shot.gameObject.name);
        return "[" + fired + "] next " + ShotLauncher.GetNextShotIndex() + " left " + ShotLauncher.remainingShots +
               " marker " + s_Launcher.aimMarker.IsShown() + " at " + FieldProbe.F(s_Launcher.aimMarker.transform.position.x) +
               "," + FieldProbe.F(s_Launcher.aimMarker.transform.position.y);
    }
}

// Starts camera shakes and reads where the camera is.
public static class ShakeProbe
{
    public static GameObject Shake()
    {
        GameObject shake = new GameObject("Shake");
        shake.AddComponent(typeof(CameraShake));
        return shake;
    }

    public static string CameraAt()
    {
        Vector3 position = Camera.main.transform.position;
        return FieldProbe.F(position.x) + "," + FieldProbe.F(position.y) + "," + FieldProbe.F(position.z);
    }
}
