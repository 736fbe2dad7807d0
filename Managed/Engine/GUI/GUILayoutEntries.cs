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

        // The width pass and the height pass of a layout are one pass along either axis (horizontal: the width's);
        // these are an entry's values and calls on that axis.
        internal ref float MinSize(bool horizontal)
        {
            return ref OnAxis(horizontal, ref minWidth, ref minHeight);
        }

        internal ref float MaxSize(bool horizontal)
        {
            return ref OnAxis(horizontal, ref maxWidth, ref maxHeight);
        }

        internal ref int Stretch(bool horizontal)
        {
            return ref OnAxis(horizontal, ref stretchWidth, ref stretchHeight);
        }

        // The first of the two for the width pass, the second for the height pass.
        protected static ref T OnAxis<T>(bool horizontal, ref T width, ref T height)
        {
            if (horizontal)
                return ref width;
            return ref height;
        }

        internal void CalcSize(bool horizontal)
        {
            if (horizontal)
                CalcWidth();
            else
                CalcHeight();
        }

        internal void SetSpan(bool horizontal, float position, float size)
        {
            if (horizontal)
                SetHorizontal(position, size);
            else
                SetVertical(position, size);
        }

        // The edge before the axis's start (left, top) and after its end (right, bottom).
        internal static int Leading(RectEdges edges, bool horizontal)
        {
            return horizontal ? edges.left : edges.top;
        }

        internal static int Trailing(RectEdges edges, bool horizontal)
        {
            return horizontal ? edges.right : edges.bottom;
        }

        internal static void SetEdges(RectEdges edges, bool horizontal, int leading, int trailing)
        {
            if (horizontal)
            {
                edges.left = leading;
                edges.right = trailing;
            }
            else
            {
                edges.top = leading;
                edges.bottom = trailing;
            }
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
            CalcSizes(true);
        }

        internal override void CalcHeight()
        {
            CalcSizes(false);
        }

        internal override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            PlaceEntries(true, x, width);
        }

        internal override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            PlaceEntries(false, y, height);
        }

        // The group's limits along one axis: the entries' sizes added up (with spacing and the larger of two
        // neighbouring margins between them) along the group's direction, the largest entry across it.
        private void CalcSizes(bool horizontal)
        {
            RectEdges padding = style.padding;
            ref float min = ref MinSize(horizontal);
            ref float max = ref MaxSize(horizontal);
            if (entries.Count == 0)
            {
                max = min = Leading(padding, horizontal) + Trailing(padding, horizontal);
                return;
            }
            ref float childMin = ref ChildMinSize(horizontal);
            ref float childMax = ref ChildMaxSize(horizontal);
            ref int stretchable = ref StretchableCount(horizontal);
            childMin = childMax = 0;
            stretchable = 0;
            int leadingMargin = 0, trailingMargin = 0;
            if (isVertical == horizontal)
                SizeAcross(horizontal, ref leadingMargin, ref trailingMargin);
            else
                SizeAlong(horizontal, ref leadingMargin, ref trailingMargin);
            float leadingPad, trailingPad;
            if (style != GUIStyle.none || (horizontal ? userSpecifiedWidth : userSpecifiedHeight))
            {
                leadingPad = Mathf.Max(Leading(padding, horizontal), leadingMargin);
                trailingPad = Mathf.Max(Trailing(padding, horizontal), trailingMargin);
            }
            else
            {
                // A group without a style of its own passes its entries' outer margins on as its own.
                SetEdges(m_Margin, horizontal, leadingMargin, trailingMargin);
                leadingPad = trailingPad = 0;
            }
            min = Mathf.Max(min, childMin + leadingPad + trailingPad);
            ref int stretch = ref Stretch(horizontal);
            if (max == 0)
            {
                stretch += stretchable + ((horizontal ? style.stretchWidth : style.stretchHeight) ? 1 : 0);
                max = childMax + leadingPad + trailingPad;
            }
            else
                stretch = 0;
            max = Mathf.Max(max, min);
            float fixedSize = horizontal ? style.fixedWidth : style.fixedHeight;
            if (fixedSize != 0)
            {
                max = min = fixedSize;
                stretch = 0;
            }
        }

        // Entries side by side across the axis: the largest one, and the smallest margins on either side. Widths
        // count the entries' margins beyond those smallest ones; heights leave margins out.
        private void SizeAcross(bool horizontal, ref int leadingMargin, ref int trailingMargin)
        {
            ref float childMin = ref ChildMinSize(horizontal);
            ref float childMax = ref ChildMaxSize(horizontal);
            ref int stretchable = ref StretchableCount(horizontal);
            bool first = true;
            foreach (GUILayoutEntryRecord e in entries)
            {
                e.CalcSize(horizontal);
                RectEdges m = e.margin;
                if (!e.IsSpace)
                {
                    int leading = Leading(m, horizontal), trailing = Trailing(m, horizontal);
                    if (first)
                    {
                        leadingMargin = leading;
                        trailingMargin = trailing;
                        first = false;
                    }
                    else
                    {
                        leadingMargin = Mathf.Min(leading, leadingMargin);
                        trailingMargin = Mathf.Min(trailing, trailingMargin);
                    }
                    int counted = horizontal ? leading + trailing : 0;
                    childMin = Mathf.Max(e.MinSize(horizontal) + counted, childMin);
                    childMax = Mathf.Max(e.MaxSize(horizontal) + counted, childMax);
                }
                stretchable += e.Stretch(horizontal);
            }
            if (horizontal)
            {
                childMin -= leadingMargin + trailingMargin;
                childMax -= leadingMargin + trailingMargin;
            }
        }

        // Entries one after the other along the axis: their sizes, the spacing and the gaps between them; the
        // margins before the first and after the last.
        private void SizeAlong(bool horizontal, ref int leadingMargin, ref int trailingMargin)
        {
            ref float childMin = ref ChildMinSize(horizontal);
            ref float childMax = ref ChildMaxSize(horizontal);
            ref int stretchable = ref StretchableCount(horizontal);
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntryRecord e in entries)
            {
                e.CalcSize(horizontal);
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
                        gap = Mathf.Max(lastMargin, Leading(m, horizontal));
                    childMin += e.MinSize(horizontal) + spacing + gap;
                    childMax += e.MaxSize(horizontal) + spacing + gap;
                    lastMargin = Trailing(m, horizontal);
                }
                else
                {
                    childMin += e.MinSize(horizontal);
                    childMax += e.MaxSize(horizontal);
                }
                stretchable += e.Stretch(horizontal);
            }
            childMin -= spacing;
            childMax -= spacing;
            leadingMargin = Leading(entries[0].margin, horizontal);
            trailingMargin = lastMargin;
        }

        // Gives the entries their place and size along one axis, from the group's.
        private void PlaceEntries(bool horizontal, float position, float size)
        {
            if (entries.Count == 0)
                return;
            if (isVertical == horizontal)
                PlaceAcross(horizontal, position, size);
            else
                PlaceAlong(horizontal, position, size);
        }

        // Every entry spans the group across the axis, inside the padding (or the group's margins when it has no
        // style), at most its largest size unless it stretches.
        private void PlaceAcross(bool horizontal, float position, float size)
        {
            if (style != GUIStyle.none)
            {
                RectEdges padding = style.padding;
                foreach (GUILayoutEntryRecord e in entries)
                {
                    float leading = Mathf.Max(Leading(e.margin, horizontal), Leading(padding, horizontal));
                    float trailing = Mathf.Max(Trailing(e.margin, horizontal), Trailing(padding, horizontal));
                    float span = size - trailing - leading;
                    e.SetSpan(horizontal, position + leading,
                              ClampUnlessStretching(span, e.MinSize(horizontal), e.MaxSize(horizontal),
                                                    e.Stretch(horizontal)));
                }
                return;
            }
            float outerPosition = position - Leading(margin, horizontal);
            float outerSize = size + Leading(margin, horizontal) + Trailing(margin, horizontal);
            foreach (GUILayoutEntryRecord e in entries)
            {
                int margins = Leading(e.margin, horizontal) + Trailing(e.margin, horizontal);
                e.SetSpan(horizontal, outerPosition + Leading(e.margin, horizontal),
                          ClampUnlessStretching(outerSize - margins, e.MinSize(horizontal), e.MaxSize(horizontal),
                                                e.Stretch(horizontal)));
            }
        }

        // The entries one after the other: the room beyond the smallest sizes goes to them in proportion to what
        // they can take, and what is left beyond their largest sizes to those that stretch.
        private void PlaceAlong(bool horizontal, float position, float size)
        {
            if (style != GUIStyle.none)
            {
                float leadingPad = Mathf.Max(Leading(style.padding, horizontal),
                                             Leading(entries[0].margin, horizontal));
                float trailingPad = Mathf.Max(Trailing(style.padding, horizontal),
                                              Trailing(entries[entries.Count - 1].margin, horizontal));
                position += leadingPad;
                size -= leadingPad + trailingPad;
            }
            float childMin = ChildMinSize(horizontal), childMax = ChildMaxSize(horizontal);
            int stretchable = StretchableCount(horizontal);
            float available = size - spacing * (entries.Count - 1);
            float t = childMin == childMax ? 0 : Mathf.Clamp01((available - childMin) / (childMax - childMin));
            float perStretch = available > childMax && stretchable > 0 ? (available - childMax) / stretchable : 0;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntryRecord e in entries)
            {
                float span = Mathf.Lerp(e.MinSize(horizontal), e.MaxSize(horizontal), t) +
                             perStretch * e.Stretch(horizontal);
                if (!e.IsSpace)
                {
                    position += first ? 0 : Mathf.Max(lastMargin, Leading(e.margin, horizontal));
                    first = false;
                    lastMargin = Trailing(e.margin, horizontal);
                }
                e.SetSpan(horizontal, Mathf.Round(position), Mathf.Round(span));
                position += span + spacing;
            }
        }

        private ref float ChildMinSize(bool horizontal)
        {
            return ref OnAxis(horizontal, ref childMinWidth, ref childMinHeight);
        }

        private ref float ChildMaxSize(bool horizontal)
        {
            return ref OnAxis(horizontal, ref childMaxWidth, ref childMaxHeight);
        }

        private ref int StretchableCount(bool horizontal)
        {
            return ref OnAxis(horizontal, ref stretchableCountX, ref stretchableCountY);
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
