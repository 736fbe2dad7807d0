using OxbelEngine;

// The layout of SpriteText: one quad per display character (line breaks too, as collapsed quads), placed line
// by line from the font's glyphs, anchored and aligned as set, optionally clipped, and uploaded to the text's
// mesh in one go. The buffers only grow; quads past the text collapse to the origin, so the triangles stay the
// same between texts that fit. Positions are local; y grows upward and the first line hangs down from the start.
public partial class SpriteText
{
    protected Vector3[] vertices;
    protected int[] triangles;
    protected Vector2[] uvs;
    protected Color[] colors;
    // Character quads the buffers hold.
    protected int quadCapacity;
    protected string builtString = "";
    // The display string cut at its line breaks.
    protected string[] lines;
    protected bool clipped;
    protected bool clippingChanged;
    // World space; localClipRect is it in the object's space.
    protected Rect3D clippingRect;
    protected Rect localClipRect;
    // Extents of the block after and before clipping.
    protected Vector3 topLeft;
    protected Vector3 bottomRight;
    protected Vector3 unclippedTopLeft;
    protected Vector3 unclippedBottomRight;
    // Width of the widest line in world units.
    protected float totalWidth;

    public void RebuildMesh()
    {
        if (fontData == null)
            return;
        bool replaced = false;
        if (displayString.Length == 0)
            CollapseAll();
        else
        {
            if (displayString.Length > quadCapacity)
            {
                GrowBuffers();
                replaced = true;
            }
            LayOut();
        }
        textChanged = false;
        builtString = displayString;
        Upload(replaced);
        TellOwningControl();
    }

    // The owning control fits its collider (when it covers its text) and a sprite control its extents to the
    // new layout.
    private void TellOwningControl()
    {
        SpriteControlBase control = parent as SpriteControlBase;
        if (control != null)
        {
            if (control.colliderIncludesText)
                control.RefitCollider();
            control.MeasureExtents();
        }
        ObjectControlBase objectControl = parent as ObjectControlBase;
        if (objectControl != null && objectControl.colliderIncludesText)
            objectControl.RefitCollider();
    }

    private void LayOut()
    {
        if (clipped)
        {
            clippingChanged = false;
            Rect3D local = Rect3D.MultFast(clippingRect, transform.worldToLocalMatrix);
            localClipRect = local.GetRect();
        }
        if (textChanged || lines == null)
            lines = displayString.Split('\n');
        if (lines.Length == 1)
            PlaceSingleLine();
        else
            PlaceLines(lines);
        unclippedTopLeft = topLeft;
        unclippedBottomRight = bottomRight;
        if (!clipped)
            return;
        topLeft.x = Mathf.Max(localClipRect.x, topLeft.x);
        topLeft.y = Mathf.Min(localClipRect.y + localClipRect.height, topLeft.y);
        bottomRight.x = Mathf.Min(localClipRect.x + localClipRect.width, bottomRight.x);
        bottomRight.y = Mathf.Max(localClipRect.y, bottomRight.y);
    }

    private void Upload(bool replaced)
    {
        if (mesh == null)
            return;
        mesh.Clear();
        mesh.vertices = vertices;
        mesh.uv = uvs;
        mesh.colors = colors;
        mesh.triangles = triangles;
        if (replaced)
            mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    }

    // Buffers for exactly the display length; nothing is carried over.
    protected void GrowBuffers()
    {
        int n = displayString.Length;
        vertices = new Vector3[4 * n];
        uvs = new Vector2[4 * n];
        colors = new Color[4 * n];
        triangles = new int[6 * n];
        for (int q = 0; q < n; ++q)
        {
            int v = 4 * q;
            int t = 6 * q;
            triangles[t] = v;
            triangles[t + 1] = v + 3;
            triangles[t + 2] = v + 1;
            triangles[t + 3] = v + 3;
            triangles[t + 4] = v + 2;
            triangles[t + 5] = v + 1;
        }
        quadCapacity = n;
    }

    protected void CollapseAll()
    {
        if (vertices == null)
            GrowBuffers();
        for (int i = 0; i < vertices.Length; ++i)
        {
            vertices[i] = Vector3.zero;
            colors[i] = color;
        }
        topLeft = bottomRight = unclippedTopLeft = unclippedBottomRight = Vector3.zero;
    }

    // The top-left corner of a block of that size for the anchor, at the text's depth.
    public Vector3 BlockOrigin(float h, float w)
    {
        float x = 0;
        float y = 0;
        int column = (int)anchor % 3;
        int row = (int)anchor / 3;
        if (anchor < TEXT_ANCHOR.UPPER_LEFT || anchor > TEXT_ANCHOR.LOWER_RIGHT)
            column = row = 0;
        if (column == 1)
            x = -0.5F * w;
        else if (column == 2)
            x = -w;
        if (row == 1)
            y = 0.5F * h;
        else if (row == 2)
            y = h;
        return new Vector3(x, y, depthOffset);
    }

    private void PlaceSingleLine()
    {
        float h = fontData.pixelSize * worldUnitsPerTexel;
        float w = fontData.GetAdvance(displayString) * worldUnitsPerTexel;
        totalWidth = w;
        Vector3 start = BlockOrigin(h, w);
        topLeft = start;
        bottomRight = new Vector3(start.x + w, start.y - h, 0);
        PlaceLine(start, displayString, 0);
        CollapseFrom(displayString.Length);
    }

    private void PlaceLines(string[] blockLines)
    {
        float[] widths = new float[blockLines.Length];
        float widest = 0;
        for (int i = 0; i < blockLines.Length; ++i)
        {
            widths[i] = fontData.GetAdvance(blockLines[i]) * worldUnitsPerTexel;
            widest = Mathf.Max(widest, widths[i]);
        }
        totalWidth = widest;
        float blockHeight = BlockHeight(blockLines.Length);
        Vector3 start = BlockOrigin(blockHeight, widest);
        topLeft = start;
        bottomRight = start + new Vector3(widest, -blockHeight, 0);
        int next = 0;
        if (alignment >= TEXT_ALIGNMENT.LEFT && alignment <= TEXT_ALIGNMENT.RIGHT)
            for (int i = 0; i < blockLines.Length; ++i)
            {
                float shift = alignment == TEXT_ALIGNMENT.CENTER ? 0.5F * (widest - widths[i])
                              : alignment == TEXT_ALIGNMENT.RIGHT ? widest - widths[i] : 0;
                PlaceLine(start + new Vector3(shift, 0, 0), blockLines[i], next);
                next += blockLines[i].Length + 1;
                CollapseQuad(next - 1);
                start.y -= lineSpacingWorld;
            }
        CollapseFrom(next);
    }

    // Height of a block of n lines: n cells and the gaps between them.
    private float BlockHeight(int n)
    {
        float gap = lineSpacingWorld - characterSize;
        return characterSize * n + gap * (n - 1);
    }

    private void PlaceLine(Vector3 start, string line, int first)
    {
        float pen = start.x;
        for (int i = 0; i < line.Length; ++i)
        {
            BitmapGlyph glyph = fontData.GetGlyph(line[i]);
            if (i > 0)
                pen += fontData.GetGlyph(line[i - 1]).xAdvance * worldUnitsPerTexel +
                       glyph.GetKerning(line[i - 1]) * worldUnitsPerTexel;
            Vector3 at = new Vector3(pen + glyph.xOffset * worldUnitsPerTexel,
                                     start.y + glyph.yOffset * worldUnitsPerTexel, start.z);
            WriteGlyphQuad(4 * (first + i), first + i, at, glyph);
        }
    }

    private void WriteGlyphQuad(int v, int c, Vector3 p, BitmapGlyph glyph)
    {
        Rect uv = glyph.uvRect;
        vertices[v] = p;
        vertices[v + 1] = new Vector3(p.x, p.y - uv.height * textureWorldSize.y, p.z);
        vertices[v + 2] = vertices[v + 1] + new Vector3(uv.width * textureWorldSize.x, 0, 0);
        vertices[v + 3] = new Vector3(vertices[v + 2].x, p.y, p.z);
        uvs[v] = new Vector2(uv.x, uv.y + uv.height);
        uvs[v + 1] = new Vector2(uv.x, uv.y);
        uvs[v + 2] = new Vector2(uv.x + uv.width, uv.y);
        uvs[v + 3] = new Vector2(uv.x + uv.width, uv.y + uv.height);
        for (int i = 0; i < 4; ++i)
            colors[v + i] = glyphColors[c];
        if (clipped)
            ClipQuad(v);
    }

    // Trims the quad at v to the clip rectangle with matching UVs, one edge per axis at most; a quad wholly
    // outside collapses to no width or height.
    private void ClipQuad(int v)
    {
        float xMin = localClipRect.x;
        float xMax = localClipRect.x + localClipRect.width;
        float yMin = localClipRect.y;
        float yMax = localClipRect.y + localClipRect.height;
        float left = vertices[v].x;
        float right = vertices[v + 2].x;
        float top = vertices[v].y;
        float bottom = vertices[v + 1].y;
        if (left < xMin)
        {
            if (right < xMin)
            {
                SetX(v, v + 1, right);
                return;
            }
            SetX(v, v + 1, xMin);
            SetU(v, v + 1, Mathf.Lerp(uvs[v].x, uvs[v + 2].x, (xMin - left) / (right - left)));
        }
        else if (right > xMax)
        {
            if (left > xMax)
            {
                SetX(v + 2, v + 3, left);
                return;
            }
            SetX(v + 2, v + 3, xMax);
            SetU(v + 2, v + 3, Mathf.Lerp(uvs[v].x, uvs[v + 2].x, (xMax - left) / (right - left)));
        }
        if (top > yMax)
        {
            if (bottom > yMax)
            {
                SetY(v, v + 3, bottom);
                return;
            }
            SetY(v, v + 3, yMax);
            SetV(v, v + 3, Mathf.Lerp(uvs[v].y, uvs[v + 1].y, (top - yMax) / (top - bottom)));
        }
        else if (bottom < yMin)
        {
            if (top < yMin)
            {
                SetY(v + 1, v + 2, top);
                return;
            }
            SetY(v + 1, v + 2, yMin);
            SetV(v + 1, v + 2, Mathf.Lerp(uvs[v].y, uvs[v + 1].y, (top - yMin) / (top - bottom)));
        }
    }

    private void SetX(int a, int b, float x)
    {
        vertices[a].x = x;
        vertices[b].x = x;
    }

    private void SetY(int a, int b, float y)
    {
        vertices[a].y = y;
        vertices[b].y = y;
    }

    private void SetU(int a, int b, float u)
    {
        uvs[a].x = u;
        uvs[b].x = u;
    }

    private void SetV(int a, int b, float value)
    {
        uvs[a].y = value;
        uvs[b].y = value;
    }

    // Quads from first to the end of the buffers become points at the origin.
    private void CollapseFrom(int first)
    {
        for (int q = first; q < quadCapacity; ++q)
            CollapseQuad(q);
    }

    // Nothing for a quad past the buffers.
    public void CollapseQuad(int i)
    {
        if (vertices == null || 4 * i + 3 >= vertices.Length || i < 0)
            return;
        for (int k = 0; k < 4; ++k)
            vertices[4 * i + k] = Vector3.zero;
    }

    public int CountLines()
    {
        int count = 1;
        foreach (char c in displayString)
            if (c == '\n')
                ++count;
        return count;
    }

    // The 1-based line holding the display index and that line's first and last index; the number of lines. A
    // line break belongs to the line after it; an index past the end gives the last line.
    public int FindLine(int index, out int line, out int lineStart, out int lineEnd)
    {
        string d = displayString;
        int count = 1;
        int start = 0;
        line = -1;
        lineStart = 0;
        for (int i = 0; i < d.Length; ++i)
        {
            if (d[i] == '\n')
            {
                ++count;
                start = i + 1;
            }
            if (i == index)
            {
                line = count;
                lineStart = start;
            }
        }
        if (line < 0)
        {
            line = count;
            lineStart = Mathf.Min(start, Mathf.Max(d.Length - 1, 0));
            lineEnd = Mathf.Max(d.Length - 1, 0);
            return count;
        }
        int nextBreak = d.IndexOf('\n', index + 1);
        lineEnd = nextBreak < 0 ? Mathf.Max(d.Length - 1, 0) : Mathf.Max(0, nextBreak - 1);
        return count;
    }

    // A plain-text index as a display index: the wrap's inserted line breaks before it are counted in.
    public int ToDisplayIndex(int i)
    {
        int shifted = i;
        foreach (NewlineInsertInfo inserted in wrapBreaks)
        {
            if (inserted.index > i)
                break;
            shifted += inserted.count;
        }
        return shifted;
    }

    // The world position of the insertion point before the display index (after the last character at the end).
    public Vector3 CaretPosition(int i)
    {
        if (fontData == null)
            return Vector3.zero;
        float baseHeight = fontData.baseLine * worldUnitsPerTexel;
        if (builtString.Length == 0)
            return transform.TransformPoint(BlockOrigin(baseHeight, 0) - new Vector3(0, baseHeight, 0));
        int inside = i >= builtString.Length ? 0 : 1;
        int line, start, end;
        int count = FindLine(i, out line, out start, out end);
        int clamped = Mathf.Min(i, builtString.Length - 1);
        if (clamped < start)
            count = FindLine(clamped - 1, out line, out start, out end);
        float x = fontData.GetAdvance(displayString, start, clamped - inside) * worldUnitsPerTexel;
        float lineWidth = fontData.GetAdvance(displayString, start, end) * worldUnitsPerTexel;
        x += CaretShift(totalWidth, lineWidth);
        int row = (int)anchor / 3;
        float blockHeight = BlockHeight(count);
        float top = row == 1 ? 0.5F * blockHeight : row == 2 ? blockHeight : 0;
        float y = top - line * lineSpacingWorld + (lineSpacingWorld - baseHeight);
        return transform.TransformPoint(new Vector3(x, y, depthOffset));
    }

    // Where a line of width lineWidth starts in a block of width blockWidth, for the anchor's column and the
    // alignment.
    private float CaretShift(float blockWidth, float lineWidth)
    {
        int column = (int)anchor % 3;
        float spare = blockWidth - lineWidth;
        switch (alignment)
        {
        case TEXT_ALIGNMENT.CENTER:
            return column == 0 ? 0.5F * spare : column == 1 ? -0.5F * lineWidth : -0.5F * blockWidth - 0.5F * lineWidth;
        case TEXT_ALIGNMENT.RIGHT:
            return column == 0 ? spare : column == 1 ? 0.5F * blockWidth - lineWidth : -lineWidth;
        default:
            return column == 0 ? 0 : column == 1 ? -0.5F * blockWidth : -blockWidth;
        }
    }

    public Rect3D ClipRect
    {
        get { return clippingRect; }
        set
        {
            clippingRect = value;
            clipped = true;
            clippingChanged = true;
            RebuildMesh();
        }
    }

    public bool ClipEnabled
    {
        get { return clipped; }
        set
        {
            if (value == clipped)
                return;
            if (!value)
            {
                ClearClipping();
                return;
            }
            clipped = true;
            clippingChanged = true;
            RebuildMesh();
        }
    }

    public void ClearClipping()
    {
        clipped = false;
        clippingChanged = true;
        RebuildMesh();
    }

    public Vector3 TopLeft
    {
        get { return topLeft; }
    }

    public Vector3 BottomRight
    {
        get { return bottomRight; }
    }

    // The extents before clipping; the text starts first when it has not.
    public Vector3 FullTopLeft
    {
        get
        {
            if (!started)
                Start();
            return unclippedTopLeft;
        }
    }

    public Vector3 FullBottomRight
    {
        get
        {
            if (!started)
                Start();
            return unclippedBottomRight;
        }
    }

    public Vector3 CenterPoint()
    {
        return new Vector3(topLeft.x + 0.5F * (bottomRight.x - topLeft.x),
                           bottomRight.y + 0.5F * (topLeft.y - bottomRight.y), depthOffset);
    }

    // Width of the widest line in world units.
    public float TotalWidth
    {
        get { return totalWidth; }
    }

    public float LineSpacing
    {
        get { return lineSpacingWorld; }
    }

    public float BaseHeight
    {
        get { return fontData != null ? fontData.baseLine * worldUnitsPerTexel : 0; }
    }

    public Vector3[] GetVertices()
    {
        return mesh != null ? mesh.vertices : null;
    }

    // Always the zero vector: picking a character by position is not supported.
    public Vector3 CaretAt(Vector3 point)
    {
        return Vector3.zero;
    }
}
