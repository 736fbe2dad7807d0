using System;
using Object = OxbelEngine.Object;
using System.Collections;
using System.Globalization;
using OxbelEngine;

// Drives the managed object model and Transform API from a script; each probe answers with a text that the C++
// tests compare. Every probe destroys what it created.
public static class ObjectModelProbe
{
    private static string F(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    private static string V(Vector3 v)
    {
        return F(v.x) + "," + F(v.y) + "," + F(v.z);
    }

    private static string Q(Quaternion q)
    {
        return F(q.x) + "," + F(q.y) + "," + F(q.z) + "," + F(q.w);
    }

    private static string Raise(Action action)
    {
        try
        {
            action();
            return "no exception";
        }
        catch (Exception e)
        {
            return e.GetType().Name + ":" + e.Message;
        }
    }

    private static GameObject Child(GameObject parent, string name)
    {
        GameObject child = new GameObject(name);
        child.transform.parent = parent.transform;
        return child;
    }

    public static string ChildrenByIndexAndEnumerator()
    {
        GameObject root = new GameObject("root");
        Child(root, "a");
        Child(root, "b");
        Child(root, "c");
        Transform t = root.transform;
        string names = "";
        foreach (Transform child in t)
            names += child.name;
        string result = names + "|" + t.childCount + "|" + t.GetChild(2).name + "|" +
                        Raise(delegate { t.GetChild(3); }) + "|" + Raise(delegate { t.GetChild(-1); }) + "|" +
                        t.Find("b").name + "|" + (t.Find("zz") == null) + "|" + t.GetChild(1).IsChildOf(t) + "|" +
                        t.IsChildOf(t.GetChild(1));
        IEnumerator empty = t.GetChild(0).GetEnumerator();
        result += "|" + empty.MoveNext();
        Object.DestroyImmediate(root);
        return result;
    }

    public static string TagsAndLayers()
    {
        GameObject go = new GameObject("tagged");
        string result = go.tag + "|" + Raise(delegate { go.tag = "NoSuchTag"; }) + "|" + go.tag;
        go.tag = "Player";
        result += "|" + go.tag + "|" + go.CompareTag("Player") + "|" + (GameObject.FindWithTag("Player") == go) + "|" +
                  GameObject.FindGameObjectsWithTag("Player").Length + "|" +
                  Raise(delegate { GameObject.FindGameObjectsWithTag("Nope"); });
        go.layer = 5;
        go.layer = 40;
        result += "|" + go.layer;
        go.isStatic = true;
        result += "|" + go.isStatic;
        Object.DestroyImmediate(go);
        return result;
    }

    public static string DestroyedObjectsCompareEqualToNull()
    {
        GameObject go = new GameObject("doomed");
        int id = go.GetInstanceID();
        GameObject other = go;
        Object.DestroyImmediate(go);
        bool isNull = go == null;
        bool notNull = go != null;
        bool asBool = go;
        return isNull + "|" + notNull + "|" + asBool + "|" + go.Equals(null) + "|" + (go.GetHashCode() == id) + "|" +
               (other == go) + "|" + go.ToString() + "|" + new GameObject("x").Equals("text") + "|" +
               Raise(delegate { string n = go.name; });
    }

    public static string NamesAndDescriptions()
    {
        GameObject go = new GameObject("Named");
        Transform t = go.transform;
        string result = go.name + "|" + t.name + "|" + t.ToString() + "|" + (t.gameObject == go) + "|" +
                        (go.transform == t) + "|" + (go.GetComponent<Transform>() == t) + "|" + (t.rigidbody == null) +
                        "|" + (GameObject.Find("Named") == go) + "|" + (GameObject.CreatePrimitive(5) == null);
        go.name = "Renamed";
        result += "|" + t.name;
        Object.DestroyImmediate(go);
        return result;
    }

    public static string TranslateRotateAndLookAt()
    {
        GameObject go = new GameObject("mover");
        Transform t = go.transform;
        t.rotation = Quaternion.Euler(0, 90, 0);
        t.Translate(new Vector3(0, 0, 1));
        string result = V(t.position);
        t.Translate(new Vector3(0, 0, 1), Space.World);
        result += "|" + V(t.position);
        t.Translate(new Vector3(1, 0, 0), (Space)7);
        result += "|" + V(t.position);
        t.position = Vector3.zero;
        t.rotation = Quaternion.identity;
        t.Rotate(0, 90, 0);
        result += "|" + V(t.forward);
        t.Rotate(new Vector3(0, 0, 1), 90, Space.World);
        result += "|" + V(t.forward);
        t.rotation = Quaternion.identity;
        t.position = new Vector3(1, 0, 0);
        t.RotateAround(Vector3.zero, Vector3.up, 90);
        result += "|" + V(t.position) + "|" + V(t.forward);
        t.RotateAround(t.position, Vector3.up, 90);
        result += "|" + V(t.position) + "|" + V(t.forward);
        t.position = Vector3.zero;
        t.rotation = Quaternion.identity;
        t.LookAt(new Vector3(0, 0, -5));
        result += "|" + V(t.forward);
        Quaternion before = t.rotation;
        t.LookAt(t.position);
        t.LookAt((Transform)null);
        result += "|" + (t.rotation == before);
        t.localEulerAngles = new Vector3(0, 45, 0);
        result += "|" + V(t.localEulerAngles) + "|" + V(t.eulerAngles);
        Object.DestroyImmediate(go);
        return result;
    }

    public static string SpacesAndMatrices()
    {
        GameObject parent = new GameObject("parent");
        GameObject child = Child(parent, "child");
        parent.transform.position = new Vector3(10, 0, 0);
        parent.transform.localScale = new Vector3(2, 2, 2);
        child.transform.localPosition = new Vector3(1, 0, 0);
        Transform c = child.transform;
        string result = V(c.position) + "|" + V(c.lossyScale) + "|" + V(c.TransformPoint(1, 0, 0)) + "|" +
                        V(c.InverseTransformPoint(new Vector3(12, 0, 0))) + "|" +
                        V(c.TransformDirection(0, 0, 1)) + "|" + V(c.localToWorldMatrix.MultiplyPoint3x4(Vector3.zero)) +
                        "|" + V(c.worldToLocalMatrix.MultiplyPoint(new Vector3(12, 0, 0))) + "|" + (c.root == parent.transform) +
                        "|" + (c.parent == parent.transform);
        c.parent = null;
        result += "|" + V(c.position) + "|" + V(c.localScale);
        Object.DestroyImmediate(parent);
        Object.DestroyImmediate(child);
        return result;
    }

    public static string DetachChildrenKeepsWorldPlacement()
    {
        GameObject root = new GameObject("root");
        GameObject[] children = { Child(root, "a"), Child(root, "b"), Child(root, "c") };
        root.transform.position = new Vector3(0, 5, 0);
        root.transform.DetachChildren();
        string result = root.transform.childCount + "|" + V(children[1].transform.position) + "|" +
                        (children[2].transform.parent == null);
        Object.DestroyImmediate(root);
        foreach (GameObject child in children)
            Object.DestroyImmediate(child);
        return result;
    }

    public static string InstantiateClonesHierarchies()
    {
        GameObject prefab = new GameObject("Prefab");
        Child(prefab, "Leaf");
        GameObject copy = (GameObject)Object.Instantiate(prefab, new Vector3(1, 2, 3), Quaternion.identity);
        GameObject plain = (GameObject)Object.Instantiate(prefab);
        Transform leafCopy = (Transform)Object.Instantiate(prefab.transform.GetChild(0));
        string result = copy.name + "|" + V(copy.transform.position) + "|" + copy.transform.childCount + "|" +
                        plain.name + "|" + (copy != prefab) + "|" + leafCopy.name + "|" +
                        Raise(delegate { Object.Instantiate(null); }) + "|" +
                        Raise(delegate { Object.Instantiate(null, Vector3.zero, Quaternion.identity); });
        Object.DestroyImmediate(prefab);
        Object.DestroyImmediate(copy);
        Object.DestroyImmediate(plain);
        Object.DestroyImmediate(leafCopy.gameObject);
        return result;
    }

    public static string ComponentsInChildren()
    {
        GameObject root = new GameObject("root");
        GameObject middle = Child(root, "middle");
        Child(middle, "leaf");
        root.active = false;
        middle.active = false;
        string result = root.GetComponentsInChildren(typeof(Transform)).Length + "|" +
                        root.GetComponentsInChildren<Transform>(true).Length + "|" +
                        root.GetComponentInChildren<Transform>().name + "|" +
                        root.transform.GetComponentsInChildren<Transform>().Length;
        root.SetActiveRecursively(true);
        result += "|" + middle.active + "|" + root.GetComponentsInChildren(typeof(Transform)).Length;
        GameObject built = new GameObject("built", typeof(ProbeBehaviour), typeof(ProbeBehaviour));
        result += "|" + built.GetComponents<ProbeBehaviour>().Length;
        Object.DestroyImmediate(root);
        Object.DestroyImmediate(built);
        return result;
    }

    // A script class no script asset names yet is added by its name; a class that is no behaviour is not.
    public static string AddComponentByName()
    {
        GameObject go = new GameObject("named");
        Component added = go.AddComponent("OnlyAddedByName");
        Component refused = go.AddComponent("ObjectModelProbe");
        string result = (added is OnlyAddedByName) + "|" + (go.GetComponent("OnlyAddedByName") == added) + "|" +
                        (refused == null);
        Object.DestroyImmediate(go);
        return result;
    }

    // Rotate(x, y, z) in local space against the three steps it stands for (localRotation = localRotation *
    // Quaternion.Euler(x, y, z)), compared to the bit: the turns that differ, empty when none does.
    public static string LocalTurnsMatchTheirThreeSteps()
    {
        float[] angles = { 0F, -0F, 1F, -1F, 0.0333333F, 45F, 90F, -90F, 180F, 270F, 360F, 720F, 1e-40F, -1e-40F,
                           1e-30F, 12345.678F, -1e7F };
        Quaternion[] starts = { Quaternion.identity, Quaternion.Euler(10, 20, 30), Quaternion.Euler(-170, 95, 181),
                                new Quaternion(0.5F, -0.5F, 0.5F, -0.5F) };
        GameObject a = new GameObject("turned");
        GameObject b = new GameObject("stepped");
        string differences = "";
        foreach (Quaternion start in starts)
            for (int i = 0; i < angles.Length; i++)
            {
                float x = angles[i], y = angles[(i + 3) % angles.Length], z = angles[(i + 7) % angles.Length];
                float[][] turns = { new float[] { 0, x, 0 }, new float[] { x, 0, 0 }, new float[] { 0, 0, x },
                                    new float[] { x, y, z } };
                foreach (float[] turn in turns)
                {
                    a.transform.localRotation = start;
                    b.transform.localRotation = start;
                    // Many small turns as a script makes them frame after frame, then one more.
                    for (int step = 0; step < 50; step++)
                    {
                        a.transform.Rotate(turn[0], turn[1], turn[2]);
                        b.transform.localRotation = b.transform.localRotation * Quaternion.Euler(turn[0], turn[1], turn[2]);
                    }
                    if (!SameBits(a.transform.localRotation, b.transform.localRotation))
                        differences += "(" + turn[0] + "," + turn[1] + "," + turn[2] + " from " + start + ")";
                }
            }
        Object.DestroyImmediate(a);
        Object.DestroyImmediate(b);
        return differences;
    }

    private static bool SameBits(Quaternion p, Quaternion q)
    {
        return BitConverter.DoubleToInt64Bits(p.x) == BitConverter.DoubleToInt64Bits(q.x) &&
               BitConverter.DoubleToInt64Bits(p.y) == BitConverter.DoubleToInt64Bits(q.y) &&
               BitConverter.DoubleToInt64Bits(p.z) == BitConverter.DoubleToInt64Bits(q.z) &&
               BitConverter.DoubleToInt64Bits(p.w) == BitConverter.DoubleToInt64Bits(q.w);
    }

    public static string DestroyedTransformRaises()
    {
        GameObject go = new GameObject("gone");
        Transform t = go.transform;
        Object.DestroyImmediate(go);
        return Raise(delegate { Vector3 p = t.position; }) + "|" + Raise(delegate { t.Rotate(0, 1, 0); });
    }
}

public class ProbeBehaviour : MonoBehaviour
{
}

public class OnlyAddedByName : MonoBehaviour
{
}
