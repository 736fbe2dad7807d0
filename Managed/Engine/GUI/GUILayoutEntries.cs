using System;
using System.Collections.Generic;
using System.Text;

namespace OxbelEngine
{
    public enum GUILayoutOptionKind
    {
        fixedWidth = 0, fixedHeight = 1, minWidth = 2, maxWidth = 3, minHeight = 4, maxHeight = 5,
        stretchWidth = 6, stretchHeight = 7, alignStart = 8, alignMiddle = 9, alignEnd = 10, alignJustify = 11,
        equalSize = 12, spacing = 13,
    }

    // One layout option: a size limit, a stretch weight or a group's spacing. Size kinds hold a float, the
    // stretch kinds and spacing an int.
    public sealed class GUILayoutOptionRecord
    {
        internal GUILayoutOptionKind kind;
        internal object value;

        internal GUILayoutOptionRecord(GUILayoutOptionKind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }

    // One reserved rectangle of automatic layout: the layout event fills in its limits, the layout pass its rect.
    internal class GUILayoutEntryRecord
    {
        internal float minWidth, maxWidth, minHeight, maxHeight;
        internal Rect rect = new Rect(0, 0, 0, 0);
        internal int stretchWidth, stretchHeight;
        private GUIStyle m_Style = GUIStyle.none;

        protected static int indent;

        internal GUILayoutEntryRecord(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            if (style == null)
                style = GUIStyle.none;
            this.style = style;
        }

        internal GUILayoutEntryRecord(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                      GUILayoutOptionRecord[] options)
            : this(minWidth, maxWidth, minHeight, maxHeight, style)
        {
            ApplyOptions(options);
        }

        internal GUIStyle style
        {
            get { return m_Style; }
            set { m_Style = value; ApplyStyleSettings(value); }
        }

        internal virtual RectEdges margin { get { return m_Style.margin; } }

        internal bool IsSpace { get { return m_Style == GUILayoutState.spaceStyleUnchecked; } }

        internal virtual void CalcWidth() { }
        internal virtual void CalcHeight() { }

        internal virtual void SetHorizontal(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        internal virtual void SetVertical(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        protected virtual void ApplyStyleSettings(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        internal virtual void ApplyOptions(GUILayoutOptionRecord[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOptionRecord option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOptionKind.fixedWidth:
                        minWidth = maxWidth = (float)option.value;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOptionKind.fixedHeight:
                        minHeight = maxHeight = (float)option.value;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOptionKind.minWidth:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUILayoutOptionKind.maxWidth:
                        maxWidth = (float)option.value;
                        if (minWidth > maxWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOptionKind.minHeight:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUILayoutOptionKind.maxHeight:
                        maxHeight = (float)option.value;
                        if (minHeight > maxHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOptionKind.stretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case GUILayoutOptionKind.stretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }

        public override string ToString()
        {
            return new string(' ', indent) + "Entry " + m_Style.name + " " + rect + " width " + minWidth + "-" +
                   maxWidth + " (x" + stretchWidth + ") height " + minHeight + "-" + maxHeight + " (x" +
                   stretchHeight + ")";
        }
    }

    // A row or a column of entries.
    internal class GUILayoutGroupRecord : GUILayoutEntryRecord
    {
        internal List<GUILayoutEntryRecord> entries = new List<GUILayoutEntryRecord>();
        private RectEdges m_Margin = new RectEdges();
        internal bool isVertical = true;
        internal float spacing;
        internal int windowID = -1;
        internal int cursor;
        internal int stretchableCountX = 100, stretchableCountY = 100;
        internal bool userSpecifiedWidth, userSpecifiedHeight;
        internal float childMinWidth = 100, childMaxWidth = 100, childMinHeight = 100, childMaxHeight = 100;

        public GUILayoutGroupRecord() : base(0, 0, 0, 0, GUIStyle.none) { }

        internal override RectEdges margin { get { return m_Margin; } }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            RectEdges m = style.margin;
            m_Margin.left = m.left;
            m_Margin.right = m.right;
            m_Margin.top = m.top;
            m_Margin.bottom = m.bottom;
        }

        internal override void ApplyOptions(GUILayoutOptionRecord[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOptionRecord option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOptionKind.fixedWidth:
                    case GUILayoutOptionKind.minWidth:
                    case GUILayoutOptionKind.maxWidth:
                        userSpecifiedHeight = true;
                        break;
                    case GUILayoutOptionKind.fixedHeight:
                    case GUILayoutOptionKind.minHeight:
                    case GUILayoutOptionKind.maxHeight:
                        userSpecifiedWidth = true;
                        break;
                    case GUILayoutOptionKind.spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        internal void Add(GUILayoutEntryRecord entry)
        {
            entries.Add(entry);
        }

        internal GUILayoutEntryRecord GetNext()
        {
            if (cursor < entries.Count)
                return entries[cursor++];
            throw new ArgumentException("Getting control " + cursor + "'s position in a group with only " + entries.Count +
                                        " controls when doing " + Event.current.rawType +
                                        ": the layout event reserved fewer controls than this event asks for");
        }

        internal void ResetCursor()
        {
            cursor = 0;
        }

        internal override void CalcWidth()
        {
            if (entries.Count == 0)
            {
                maxWidth = minWidth = style.padding.horizontal;
                return;
            }
            childMinWidth = childMaxWidth = 0;
            stretchableCountX = 0;
            int leftMargin = 0, rightMargin = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (GUILayoutEntryRecord e in entries)
                {
                    e.CalcWidth();
                    RectEdges m = e.margin;
                    if (!e.IsSpace)
                    {
                        if (first)
                        {
                            leftMargin = m.left;
                            rightMargin = m.right;
                            first = false;
                        }
                        else
                        {
                            leftMargin = Mathf.Min(m.left, leftMargin);
                            rightMargin = Mathf.Min(m.right, rightMargin);
                        }
                        childMinWidth = Mathf.Max(e.minWidth + m.horizontal, childMinWidth);
                        childMaxWidth = Mathf.Max(e.maxWidth + m.horizontal, childMaxWidth);
                    }
                    stretchableCountX += e.stretchWidth;
                }
                childMinWidth -= leftMargin + rightMargin;
                childMaxWidth -= leftMargin + rightMargin;
            }
            else
            {
                int lastMargin = 0;
                foreach (GUILayoutEntryRecord e in entries)
                {
                    e.CalcWidth();
                    RectEdges m = e.margin;
                    if (!e.IsSpace)
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                            gap = Mathf.Max(lastMargin, m.left);
                        childMinWidth += e.minWidth + spacing + gap;
                        childMaxWidth += e.maxWidth + spacing + gap;
                        lastMargin = m.right;
                    }
                    else
                    {
                        childMinWidth += e.minWidth;
                        childMaxWidth += e.maxWidth;
                    }
                    stretchableCountX += e.stretchWidth;
                }
                childMinWidth -= spacing;
                childMaxWidth -= spacing;
                leftMargin = entries[0].margin.left;
                rightMargin = lastMargin;
            }
            float leftPad, rightPad;
            if (style != GUIStyle.none || userSpecifiedWidth)
            {
                leftPad = Mathf.Max(style.padding.left, leftMargin);
                rightPad = Mathf.Max(style.padding.right, rightMargin);
            }
            else
            {
                m_Margin.left = leftMargin;
                m_Margin.right = rightMargin;
                leftPad = rightPad = 0;
            }
            minWidth = Mathf.Max(minWidth, childMinWidth + leftPad + rightPad);
            if (maxWidth == 0)
            {
                stretchWidth += stretchableCountX + (style.stretchWidth ? 1 : 0);
                maxWidth = childMaxWidth + leftPad + rightPad;
            }
            else
                stretchWidth = 0;
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (style.fixedWidth != 0)
            {
                maxWidth = minWidth = style.fixedWidth;
                stretchWidth = 0;
            }
        }

        internal override void CalcHeight()
        {
            if (entries.Count == 0)
            {
                maxHeight = minHeight = style.padding.vertical;
                return;
            }
            childMinHeight = childMaxHeight = 0;
            stretchableCountY = 0;
            int topMargin = 0, bottomMargin = 0;
            bool first = true;
            if (isVertical)
            {
                int lastMargin = 0;
                foreach (GUILayoutEntryRecord e in entries)
                {
                    e.CalcHeight();
                    RectEdges m = e.margin;
                    if (!e.IsSpace)
                    {
                        int gap;
                        if (first)
                        {
                            gap = 0;
                            first = false;
                        }
                        else
                            gap = Mathf.Max(lastMargin, m.top);
                        childMinHeight += e.minHeight + spacing + gap;
                        childMaxHeight += e.maxHeight + spacing + gap;
                        lastMargin = m.bottom;
                    }
                    else
                    {
                        childMinHeight += e.minHeight;
                        childMaxHeight += e.maxHeight;
                    }
                    stretchableCountY += e.stretchHeight;
                }
                childMinHeight -= spacing;
                childMaxHeight -= spacing;
                topMargin = entries[0].margin.top;
                bottomMargin = lastMargin;
            }
            else
            {
                foreach (GUILayoutEntryRecord e in entries)
                {
                    e.CalcHeight();
                    RectEdges m = e.margin;
                    if (!e.IsSpace)
                    {
                        if (first)
                        {
                            topMargin = m.top;
                            bottomMargin = m.bottom;
                            first = false;
                        }
                        else
                        {
                            topMargin = Mathf.Min(m.top, topMargin);
                            bottomMargin = Mathf.Min(m.bottom, bottomMargin);
                        }
                        childMinHeight = Mathf.Max(e.minHeight, childMinHeight);
                        childMaxHeight = Mathf.Max(e.maxHeight, childMaxHeight);
                    }
                    stretchableCountY += e.stretchHeight;
                }
            }
            float topPad, bottomPad;
            if (style != GUIStyle.none || userSpecifiedHeight)
            {
                topPad = Mathf.Max(style.padding.top, topMargin);
                bottomPad = Mathf.Max(style.padding.bottom, bottomMargin);
            }
            else
            {
                m_Margin.top = topMargin;
                m_Margin.bottom = bottomMargin;
                topPad = bottomPad = 0;
            }
            minHeight = Mathf.Max(minHeight, childMinHeight + topPad + bottomPad);
            if (maxHeight == 0)
            {
                stretchHeight += stretchableCountY + (style.stretchHeight ? 1 : 0);
                maxHeight = childMaxHeight + topPad + bottomPad;
            }
            else
                stretchHeight = 0;
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (style.fixedHeight != 0)
            {
                maxHeight = minHeight = style.fixedHeight;
                stretchHeight = 0;
            }
        }

        internal override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            if (isVertical)
            {
                if (style != GUIStyle.none)
                {
                    RectEdges padding = style.padding;
                    foreach (GUILayoutEntryRecord e in entries)
                    {
                        float left = Mathf.Max(e.margin.left, padding.left);
                        float w = width - Mathf.Max(e.margin.right, padding.right) - left;
                        e.SetHorizontal(x + left, ClampUnlessStretching(w, e.minWidth, e.maxWidth, e.stretchWidth));
                    }
                }
                else
                {
                    float outerX = x - margin.left;
                    float outerWidth = width + margin.horizontal;
                    foreach (GUILayoutEntryRecord e in entries)
                        e.SetHorizontal(outerX + e.margin.left,
                                        ClampUnlessStretching(outerWidth - e.margin.horizontal, e.minWidth, e.maxWidth,
                                                              e.stretchWidth));
                }
                return;
            }
            if (style != GUIStyle.none)
            {
                float leftPad = style.padding.left, rightPad = style.padding.right;
                if (entries.Count != 0)
                {
                    leftPad = Mathf.Max(leftPad, entries[0].margin.left);
                    rightPad = Mathf.Max(rightPad, entries[entries.Count - 1].margin.right);
                }
                x += leftPad;
                width -= leftPad + rightPad;
            }
            float available = width - spacing * (entries.Count - 1);
            float t = childMinWidth == childMaxWidth ? 0 : Mathf.Clamp01((available - childMinWidth) / (childMaxWidth - childMinWidth));
            float perStretch = available > childMaxWidth && stretchableCountX > 0 ? (available - childMaxWidth) / stretchableCountX : 0;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntryRecord e in entries)
            {
                float w = Mathf.Lerp(e.minWidth, e.maxWidth, t) + perStretch * e.stretchWidth;
                if (!e.IsSpace)
                {
                    x += first ? 0 : Mathf.Max(lastMargin, e.margin.left);
                    first = false;
                    lastMargin = e.margin.right;
                }
                e.SetHorizontal(Mathf.Round(x), Mathf.Round(w));
                x += w + spacing;
            }
        }

        internal override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            if (!isVertical)
            {
                if (style != GUIStyle.none)
                {
                    RectEdges padding = style.padding;
                    foreach (GUILayoutEntryRecord e in entries)
                    {
                        float top = Mathf.Max(e.margin.top, padding.top);
                        float h = height - Mathf.Max(e.margin.bottom, padding.bottom) - top;
                        e.SetVertical(y + top, ClampUnlessStretching(h, e.minHeight, e.maxHeight, e.stretchHeight));
                    }
                }
                else
                {
                    float outerY = y - margin.top;
                    float outerHeight = height + margin.vertical;
                    foreach (GUILayoutEntryRecord e in entries)
                        e.SetVertical(outerY + e.margin.top,
                                      ClampUnlessStretching(outerHeight - e.margin.vertical, e.minHeight, e.maxHeight,
                                                            e.stretchHeight));
                }
                return;
            }
            if (style != GUIStyle.none)
            {
                float topPad = style.padding.top, bottomPad = style.padding.bottom;
                topPad = Mathf.Max(topPad, entries[0].margin.top);
                bottomPad = Mathf.Max(bottomPad, entries[entries.Count - 1].margin.bottom);
                y += topPad;
                height -= topPad + bottomPad;
            }
            float available = height - spacing * (entries.Count - 1);
            float t = childMinHeight == childMaxHeight ? 0 : Mathf.Clamp01((available - childMinHeight) / (childMaxHeight - childMinHeight));
            float perStretch = available > childMaxHeight && stretchableCountY > 0 ? (available - childMaxHeight) / stretchableCountY : 0;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntryRecord e in entries)
            {
                float h = Mathf.Lerp(e.minHeight, e.maxHeight, t) + perStretch * e.stretchHeight;
                if (!e.IsSpace)
                {
                    y += first ? 0 : Mathf.Max(lastMargin, e.margin.top);
                    first = false;
                    lastMargin = e.margin.bottom;
                }
                e.SetVertical(Mathf.Round(y), Mathf.Round(h));
                y += h + spacing;
            }
        }

        private static float ClampUnlessStretching(float size, float min, float max, int stretch)
        {
            return stretch != 0 ? size : Mathf.Clamp(size, min, max);
        }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            text.Append(new string(' ', indent)).Append(isVertical ? "Column " : "Row ").Append(style.name).Append(' ')
                .Append(rect).Append(" width ").Append(minWidth).Append('-').Append(maxWidth).Append(" height ")
                .Append(minHeight).Append('-').Append(maxHeight).Append('\n');
            indent += 4;
            foreach (GUILayoutEntryRecord e in entries)
                text.Append(e).Append('\n');
            indent -= 4;
            return text.ToString();
        }
    }

    // An entry whose height follows the width the layout gives it: word-wrapped text.
    internal sealed class GUIWordWrapSizerRecord : GUILayoutEntryRecord
    {
        private GUIContent m_Content;
        private float m_ForcedMinHeight, m_ForcedMaxHeight;

        internal GUIWordWrapSizerRecord(GUIStyle style, GUIContent content, GUILayoutOptionRecord[] options)
            : base(0, 0, 0, 0, style)
        {
            m_Content = new GUIContent(content);
            ApplyOptions(options);
            m_ForcedMinHeight = minHeight;
            m_ForcedMaxHeight = maxHeight;
        }

        internal override void CalcWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min, max;
            style.CalcMinMaxWidth(m_Content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        internal override void CalcHeight()
        {
            if (m_ForcedMinHeight != 0 && m_ForcedMaxHeight != 0)
                return;
            float height = style.CalcHeight(m_Content, rect.width);
            minHeight = m_ForcedMinHeight != 0 ? m_ForcedMinHeight : height;
            maxHeight = m_ForcedMaxHeight != 0 ? m_ForcedMaxHeight : height;
        }
    }

    // The layout of one script or one window: its outermost group, the stack of open groups and the windows.
    internal sealed class GUILayoutCache
    {
        internal GUILayoutGroupRecord topLevel = new GUILayoutGroupRecord();
        internal Stack<GUILayoutGroupRecord> layoutGroups = new Stack<GUILayoutGroupRecord>();
        internal GUILayoutGroupRecord windows = new GUILayoutGroupRecord();

        internal GUILayoutCache()
        {
            layoutGroups.Push(topLevel);
        }
    }
}
