using System;
using System.Collections;
using OxbelEngine;
using Object = OxbelEngine.Object;
using Random = OxbelEngine.Random;

// Compiled, never run: names every member of the engine API that the framework scripts (sprites, tweens and UI
// controls) call, so a missing one fails the build of the framework tests instead of a script at run time. Still
// missing and so not named yet: the automatic-layout controls and style lookup by name.
public static class EngineApiChecklist
{
    static void ObjectsAndComponents(GameObject go, Component c, Behaviour b, Type type)
    {
        Object o = go;
        bool truth = o;
        bool same = o == c;
        string name = o.name;
        o.name = name;
        Object.Destroy(o);
        Object.DestroyImmediate(o);
        Object copy = Object.Instantiate(o);
        Object.DontDestroyOnLoad(copy);
        Object found = Object.FindObjectOfType(type);
        GameObject made = new GameObject("name");
        made = new GameObject();
        Component added = go.AddComponent(type);
        added = go.AddComponent("ClassName");
        added = go.GetComponent(type);
        added = go.GetComponent("ClassName");
        Component[] all = go.GetComponents(type);
        Transform t = go.transform;
        Renderer r = go.renderer;
        Light l = go.light;
        AudioSource a = go.audio;
        GUITexture gt = go.guiTexture;
        GUIText gx = go.guiText;
        go.layer = go.layer + 1;
        go.active = !go.active;
        go.SetActiveRecursively(true);
        go.SendMessage("Method", null, SendMessageOptions.DontRequireReceiver);
        made = c.gameObject;
        t = c.transform;
        r = c.renderer;
        Collider col = c.collider;
        Rigidbody rb = c.rigidbody;
        l = c.light;
        a = c.audio;
        gt = c.guiTexture;
        gx = c.guiText;
        added = c.GetComponent(type);
        added = c.GetComponentInChildren(type);
        all = c.GetComponentsInChildren(type, true);
        b.enabled = false;
        Use(truth, same, found, all, t, r, l, a, gt, gx, col, rb);
    }

    static void ScriptsAndCoroutines(MonoBehaviour m, IEnumerator routine)
    {
        Coroutine handle = m.StartCoroutine(routine);
        handle = m.StartCoroutine("Method");
        m.StopCoroutine("Method");
        m.Invoke("Method", 0.5F);
        Use(handle, new WaitForSeconds(1.0F));
    }

    static void TransformsAndGeometry(Transform t, Transform other, Matrix4x4 m, Ray ray)
    {
        t.position = t.position;
        t.rotation = t.rotation;
        t.localPosition = t.localPosition;
        t.localRotation = t.localRotation;
        t.localScale = t.localScale;
        t.eulerAngles = t.eulerAngles;
        t.localEulerAngles = t.localEulerAngles;
        Vector3 v = t.lossyScale + t.forward;
        t.parent = t.parent;
        m = t.localToWorldMatrix * t.worldToLocalMatrix;
        t.Translate(v, Space.World);
        t.Rotate(v, Space.Self);
        t.LookAt(other, Vector3.up);
        t.LookAt(v, Vector3.up);
        v = t.TransformDirection(v) + t.InverseTransformPoint(v);
        bool child = t.IsChildOf(other);
        foreach (Transform each in t)
            Use(each);
        v = m.MultiplyPoint3x4(v);
        Plane plane = new Plane(v, v);
        plane.SetNormalAndPosition(v, v);
        float distance = plane.GetDistanceToPoint(v);
        bool hit = plane.Raycast(ray, out distance);
        ray = new Ray(v, v);
        Bounds bounds = new Bounds(v, v);
        bounds.Encapsulate(v);
        v = bounds.center + bounds.extents + bounds.size;
        Use(child, hit);
    }

    static void Values(Vector2 a2, Vector3 a3, Quaternion q)
    {
        Vector2 v2 = new Vector2(1, 2) + a2 - a2;
        v2 = -v2 * 2.0F;
        v2 = 2.0F * v2;
        bool equal2 = v2 == a2 || v2 != a2;
        Vector3 v3 = new Vector3(1, 2, 3) + a3 - a3;
        v3 = -v3 * 2.0F;
        v3 = 2.0F * v3;
        v3 = Vector3.Scale(v3, Vector3.one) + Vector3.zero + Vector3.up + Vector3.right + Vector3.forward;
        float d = Vector3.Distance(v3, a3) + Vector3.SqrMagnitude(v3);
        bool equal3 = v3 == a3 || v3 != a3;
        q = Quaternion.Euler(v3) * Quaternion.identity;
        bool turned = q != Quaternion.identity;
        Color c = new Color(1, 1, 1, 1);
        c = new Color(1, 1, 1);
        c = Color.white;
        c = Color.black;
        Rect r = new Rect(0, 0, 1, 1);
        r = Rect.MinMaxRect(0, 0, 1, 1);
        d = Mathf.Clamp(d, 0, 1) + Mathf.Clamp(1, 0, 2) + Mathf.Clamp01(d) + Mathf.Lerp(0, 1, d);
        d = Mathf.Min(d, 1) + Mathf.Min(1, 2) + Mathf.Max(d, 1) + Mathf.Max(1, 2) + Mathf.Abs(d);
        d = Mathf.Floor(d) + Mathf.FloorToInt(d) + Mathf.Sin(d) + Mathf.Cos(d) + Mathf.Pow(d, 2);
        d = Mathf.Sqrt(d) + Mathf.Asin(d);
        float velocity = 0;
        d = Mathf.SmoothDamp(d, 1, ref velocity, 0.5F) + Mathf.SmoothDampAngle(d, 1, ref velocity, 0.5F);
        d = Random.Range(0.0F, 1.0F) + Random.Range(0, 2);
        Use(equal2, equal3, turned, c, r);
    }

    static void TimeInputAndApplication(Camera camera, Vector3 point)
    {
        float t = Time.deltaTime + Time.time + Time.realtimeSinceStartup;
        int size = Screen.width + Screen.height;
        camera = Camera.main;
        float pixels = camera.pixelWidth + camera.pixelHeight;
        Ray ray = camera.ScreenPointToRay(point);
        point = camera.WorldToScreenPoint(point) + camera.ScreenToWorldPoint(point);
        size = Input.touchCount;
        Touch touch = Input.GetTouch(0);
        int finger = touch.fingerId;
        Vector2 where = touch.position + touch.deltaPosition;
        TouchPhase phase = touch.phase;
        bool held = Input.GetMouseButton(0) || Input.GetButton("Fire1");
        point = Input.mousePosition;
        string typed = Input.inputString;
        iPhoneKeyboard keyboard = iPhoneKeyboard.Open("text", 0, true, false, false, false, "");
        keyboard.text = keyboard.text;
        held = keyboard.done;
        keyboard.active = false;
        iPhoneKeyboard.autorotateToPortrait = true;
        iPhoneKeyboard.autorotateToPortraitUpsideDown = true;
        iPhoneKeyboard.autorotateToLandscapeLeft = true;
        iPhoneKeyboard.autorotateToLandscapeRight = true;
        string modelName = iPhoneSettings.model;
        int reachable = iPhoneSettings.internetReachability;
        held = Application.isPlaying || Application.isEditor;
        Application.LoadLevel("level");
        Application.OpenURL("address");
        Debug.LogError("message");
        Debug.LogWarning("message");
        Use(t, size, pixels, ray, finger, where, phase, typed, modelName, reachable);
    }

    static void MeshesAndRendering(Mesh mesh, MeshFilter filter, Renderer renderer, Material material, Light light)
    {
        mesh = new Mesh();
        mesh.Clear();
        mesh.vertices = mesh.vertices;
        mesh.uv = new Vector2[4];
        mesh.colors = new Color[4];
        mesh.triangles = new int[6];
        mesh.RecalculateBounds();
        mesh.RecalculateNormals();
        filter.sharedMesh = filter.sharedMesh;
        MeshRenderer meshRenderer = filter.GetComponent(typeof(MeshRenderer)) as MeshRenderer;
        renderer.enabled = !renderer.enabled;
        renderer.sharedMaterial = renderer.sharedMaterial;
        renderer.material = renderer.material;
        Material[] materials = renderer.materials;
        SkinnedMeshRenderer skinned = filter.GetComponent(typeof(SkinnedMeshRenderer)) as SkinnedMeshRenderer;
        skinned.sharedMesh = skinned.sharedMesh;
        skinned.bones = new Transform[1];
        mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity };
        mesh.boneWeights = new BoneWeight[4];
        material.color = material.color;
        material.SetColor("_Color", material.GetColor("_Color"));
        Texture texture = material.GetTexture("_MainTex");
        int size = texture.width + texture.height;
        Texture2D image = new Texture2D(2, 2, TextureFormat.ARGB32, false);
        image.SetPixels(new Color[4]);
        image.Apply();
        light.color = light.color;
        Use(meshRenderer, materials, size);
    }

    static void PhysicsAndSound(Ray ray, Collider collider, BoxCollider box, SphereCollider sphere,
                                CapsuleCollider capsule, MeshCollider meshCollider, Rigidbody body,
                                AudioSource source)
    {
        RaycastHit hit;
        bool found = Physics.Raycast(ray, out hit, 10.0F, 1 << 8);
        Vector3 v = hit.point + hit.normal;
        float d = hit.distance;
        collider = hit.collider;
        found = collider.Raycast(ray, out hit, 10.0F);
        collider.isTrigger = !collider.isTrigger;
        box.center = box.center;
        box.size = box.size;
        sphere.center = sphere.center;
        sphere.radius = sphere.radius;
        capsule.center = capsule.center;
        capsule.radius = capsule.radius;
        capsule.height = capsule.height;
        capsule.direction = capsule.direction;
        meshCollider.smoothSphereCollisions = meshCollider.smoothSphereCollisions;
        meshCollider.convex = meshCollider.convex;
        meshCollider.sharedMesh = meshCollider.sharedMesh;
        body.isKinematic = !body.isKinematic;
        body.MovePosition(v);
        body.MoveRotation(Quaternion.identity);
        source.volume = source.volume;
        source.pitch = source.pitch;
        source.clip = source.clip;
        source.playOnAwake = false;
        source.PlayOneShot(source.clip);
        d = source.clip.length;
        Use(found, d);
    }

    static IEnumerator DownloadsTextAndGizmos(TextAsset asset)
    {
        WWW www = new WWW("address");
        yield return www;
        string error = www.error;
        Texture2D texture = www.texture;
        www.Dispose();
        string text = asset.text;
        Gizmos.color = Color.white;
        Gizmos.DrawLine(Vector3.zero, Vector3.one);
        Use(error, texture, text);
    }

    static void ScreenSpaceGUI(GUITexture texture, GUIText text, Texture image)
    {
        texture.color = texture.color;
        texture.texture = image;
        Material material = text.material;
        Use(material);
    }

    static void Use(params object[] values)
    {
    }
}
