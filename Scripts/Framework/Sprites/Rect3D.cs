using OxbelEngine;

// A rectangle in 3D given by three corners; the fourth is derived, so it is always a parallelogram. Clipping
// takes a world-space Rect3D into a sprite's local space with it. Width and height are measured on first use.
public struct Rect3D
{
    private Vector3 m_TopLeft;
    private Vector3 m_TopRight;
    private Vector3 m_BottomLeft;
    private Vector3 m_BottomRight;
    // NaN until measured.
    private float m_CachedWidth;
    private float m_CachedHeight;

    public Rect3D(Vector3 tl, Vector3 tr, Vector3 bl)
    {
        m_TopLeft = m_TopRight = m_BottomLeft = m_BottomRight = Vector3.zero;
        m_CachedWidth = m_CachedHeight = 0;
        FromPoints(tl, tr, bl);
    }

    public Rect3D(Rect r)
    {
        m_TopLeft = m_TopRight = m_BottomLeft = m_BottomRight = Vector3.zero;
        m_CachedWidth = m_CachedHeight = 0;
        FromRect(r);
    }

    public Vector3 topLeft
    {
        get { return m_TopLeft; }
    }

    public Vector3 topRight
    {
        get { return m_TopRight; }
    }

    public Vector3 bottomLeft
    {
        get { return m_BottomLeft; }
    }

    public Vector3 bottomRight
    {
        get { return m_BottomRight; }
    }

    public float width
    {
        get
        {
            if (float.IsNaN(m_CachedWidth))
                m_CachedWidth = Vector3.Distance(m_TopRight, m_TopLeft);
            return m_CachedWidth;
        }
    }

    public float height
    {
        get
        {
            if (float.IsNaN(m_CachedHeight))
                m_CachedHeight = Vector3.Distance(m_TopLeft, m_BottomLeft);
            return m_CachedHeight;
        }
    }

    public void FromPoints(Vector3 tl, Vector3 tr, Vector3 bl)
    {
        m_TopLeft = tl;
        m_TopRight = tr;
        m_BottomLeft = bl;
        m_BottomRight = tr + (bl - tl);
        m_CachedWidth = m_CachedHeight = float.NaN;
    }

    public void FromRect(Rect r)
    {
        FromPoints(new Vector3(r.x, r.y + r.height, 0), new Vector3(r.x + r.width, r.y + r.height, 0),
                   new Vector3(r.x, r.y, 0));
    }

    public Rect GetRect()
    {
        return Rect.MinMaxRect(m_BottomLeft.x, m_BottomLeft.y, m_TopRight.x, m_TopLeft.y);
    }

    public void Transform(Matrix4x4 m)
    {
        m_TopLeft = m.MultiplyPoint3x4(m_TopLeft);
        m_TopRight = m.MultiplyPoint3x4(m_TopRight);
        m_BottomLeft = m.MultiplyPoint3x4(m_BottomLeft);
        m_BottomRight = m.MultiplyPoint3x4(m_BottomRight);
        m_CachedWidth = m_CachedHeight = float.NaN;
    }

    // Transforms three corners and derives the fourth.
    public static Rect3D MultFast(Rect3D r, Matrix4x4 m)
    {
        return new Rect3D(m.MultiplyPoint3x4(r.m_TopLeft), m.MultiplyPoint3x4(r.m_TopRight),
                          m.MultiplyPoint3x4(r.m_BottomLeft));
    }
}
