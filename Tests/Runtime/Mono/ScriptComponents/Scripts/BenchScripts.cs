using System;
using System.Collections;
using OxbelEngine;
using Object = OxbelEngine.Object;

// Scripts of the frame-cost benchmarks.
public class EmptyUpdate : MonoBehaviour
{
    void Update() { }
}

public class NullYielder : MonoBehaviour
{
    IEnumerator Loop()
    {
        while (true)
            yield return null;
    }

    public void StartLoop() { StartCoroutine("Loop"); }
}

// The "scripted objects" workload: every object turns itself about Y by the frame's delta time.
public class YRotator : MonoBehaviour
{
    void Update()
    {
        transform.Rotate(0, Time.deltaTime, 0);
    }
}

// The "instancing" workload: a ten-node prefab (Root; A{A1,A2}; B{B1,B2}; C{C1{C1a}}) cloned under one parent.
public static class InstancingWorkload
{
    private static GameObject Node(string name, GameObject parent)
    {
        GameObject node = new GameObject(name);
        if (parent != null)
            node.transform.parent = parent.transform;
        return node;
    }

    public static GameObject MakePrefab()
    {
        GameObject root = Node("Root", null);
        GameObject a = Node("A", root);
        Node("A1", a);
        Node("A2", a);
        GameObject b = Node("B", root);
        Node("B1", b);
        Node("B2", b);
        GameObject c = Node("C", root);
        Node("C1a", Node("C1", c));
        return root;
    }

    public static GameObject Instantiate(GameObject prefab, int count)
    {
        GameObject parent = new GameObject("Instances");
        Transform under = parent.transform;
        for (int i = 0; i < count; i++)
        {
            GameObject copy = (GameObject)Object.Instantiate(prefab, Vector3.zero, Quaternion.identity);
            copy.transform.parent = under;
        }
        return parent;
    }

    public static int CountUnder(GameObject parent)
    {
        return parent.transform.childCount;
    }

    // FNV-1a over every node under the parent, depth first: its name, child and component counts, local
    // position and rotation to the bit (a float widens to a double exactly).
    public static string Describe(GameObject parent)
    {
        ulong digest = 14695981039346656037UL;
        Describe(parent.transform, ref digest);
        return digest.ToString("x16");
    }

    private static void Mix(ref ulong digest, long value)
    {
        for (int shift = 0; shift < 64; shift += 8)
            digest = (digest ^ (ulong)((value >> shift) & 0xFF)) * 1099511628211UL;
    }

    private static void Mix(ref ulong digest, float value)
    {
        Mix(ref digest, BitConverter.DoubleToInt64Bits(value));
    }

    private static void Describe(Transform node, ref ulong digest)
    {
        foreach (char c in node.gameObject.name)
            Mix(ref digest, c);
        Mix(ref digest, node.childCount);
        Mix(ref digest, node.GetComponents(typeof(Component)).Length);
        Vector3 p = node.localPosition;
        Quaternion q = node.localRotation;
        Mix(ref digest, p.x);
        Mix(ref digest, p.y);
        Mix(ref digest, p.z);
        Mix(ref digest, q.x);
        Mix(ref digest, q.y);
        Mix(ref digest, q.z);
        Mix(ref digest, q.w);
        for (int i = 0; i < node.childCount; i++)
            Describe(node.GetChild(i), ref digest);
    }

    public static void Destroy(GameObject parent)
    {
        Object.DestroyImmediate(parent);
    }
}
