using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // The editing model of one text field: the text (through a content), a cursor and a selection
    // anchor as character indices, the scroll of the text inside the field, pointer selection by
    // characters, words or paragraphs, and the table from keyboard events to editing operations.
    public partial class TextEditor
    {
        public TouchScreenKeyboard touchKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        string backupText;
        public int cursorIndex;
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        bool cursorCacheValid;
        public bool isPassword;
        internal bool hasFocus;
        public Vector2 scrollOffset;
        Vector2 cursorPixel;
        bool dragSelectsWords;
        int snapStartIndex;
        byte snapMode;
        bool justSelectedWord;
        int dropIndex = -1;
        int backupCursor;
        int backupSelect;

        static Dictionary<Event, TextEditOp> keyBindings;

        // The operations a key can be bound to; the number is the code RunOperation takes.
        public enum TextEditOp
        {
            MoveLeft = 0,
            MoveRight = 1,
            MoveUp = 2,
            MoveDown = 3,
            MoveLineStart = 4,
            MoveLineEnd = 5,
            MoveToTextStart = 6,
            MoveToTextEnd = 7,
            MovePageUp = 8,
            MovePageDown = 9,
            MoveVisualLineStart = 10,
            MoveVisualLineEnd = 11,
            MoveWordLeft = 12,
            MoveWordRight = 13,
            MoveToNextParagraph = 14,
            MoveToPreviousParagraph = 15,
            MoveToNextWordStart = 16,
            MoveToPreviousWordStart = 17,
            SelectLeft = 18,
            SelectRight = 19,
            SelectUp = 20,
            SelectDown = 21,
            SelectToTextStart = 22,
            SelectToTextEnd = 23,
            SelectPageUp = 24,
            SelectPageDown = 25,
            ExtendToVisualLineStart = 26,
            ExtendToVisualLineEnd = 27,
            SelectToVisualLineStart = 28,
            SelectToVisualLineEnd = 29,
            SelectWordLeft = 30,
            SelectWordRight = 31,
            SelectToPreviousWordStart = 32,
            SelectToNextWordStart = 33,
            SelectToPreviousParagraph = 34,
            SelectToNextParagraph = 35,
            Delete = 36,
            Backspace = 37,
            DeletePreviousWord = 38,
            DeleteNextWord = 39,
            DeleteToLineStart = 40,
            Cut = 41,
            Copy = 42,
            Paste = 43,
            SelectAll = 44,
            SelectNone = 45
        }

        string text
        {
            get { return content.text; }
            set { content.text = value; }
        }

        public bool HasSelection
        {
            get { return cursorIndex != selectIndex; }
        }

        public string SelectionText
        {
            get
            {
                int length = text.Length;
                if (cursorIndex > length)
                    cursorIndex = length;
                if (selectIndex > length)
                    selectIndex = length;
                if (cursorIndex == selectIndex)
                    return "";
                return cursorIndex < selectIndex ? text.Substring(cursorIndex, selectIndex - cursorIndex) : text.Substring(selectIndex, cursorIndex - selectIndex);
            }
        }

        // Focus follows the keyboard control: a single-line field gaining it selects all, a
        // multi-line one puts the cursor at the start.
        public void GainFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void LoseFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.Zero;
        }

        void UpdateCursorCache()
        {
            if (cursorCacheValid)
                return;
            cursorPixel = style.GetCursorPixelPosition(position, content, cursorIndex);
            cursorCacheValid = true;
        }

        void ClearCursorCache()
        {
            cursorCacheValid = false;
            dropIndex = -1;
        }

        // The character index drawn at a pixel of the field.
        int IndexAt(Vector2 pixel)
        {
            return style.GetCursorStringIndex(position, content, pixel);
        }

        public bool DeleteSelected()
        {
            int length = text.Length;
            if (cursorIndex > length)
                cursorIndex = length;
            if (selectIndex > length)
                selectIndex = length;
            if (cursorIndex == selectIndex)
                return false;
            if (cursorIndex < selectIndex)
            {
                text = text.Substring(0, cursorIndex) + text.Substring(selectIndex, text.Length - selectIndex);
                selectIndex = cursorIndex;
            }
            else
            {
                text = text.Substring(0, selectIndex) + text.Substring(cursorIndex, text.Length - cursorIndex);
                cursorIndex = selectIndex;
            }
            ClearCursorCache();
            return true;
        }

        public void ReplaceSelected(string replace)
        {
            DeleteSelected();
            text = text.Insert(cursorIndex, replace);
            selectIndex = cursorIndex += replace.Length;
            ClearCursorCache();
        }

        public void Insert(char c)
        {
            ReplaceSelected(c.ToString());
        }

        public void MoveSelectionToDrop()
        {
            if (dropIndex == -1)
                return;
            int drop = dropIndex;
            string moved = SelectionText;
            text = text.Insert(drop, moved);
            if (drop < cursorIndex)
            {
                cursorIndex += moved.Length;
                selectIndex += moved.Length;
            }
            DeleteSelected();
            selectIndex = cursorIndex = drop;
            ClearCursorCache();
        }

        public void MoveRight()
        {
            ClearCursorCache();
            if (selectIndex == cursorIndex)
            {
                cursorIndex++;
                ClampIndices();
                selectIndex = cursorIndex;
            }
            else if (selectIndex > cursorIndex)
            {
                cursorIndex = selectIndex;
            }
            else
            {
                selectIndex = cursorIndex;
            }
        }

        public void MoveLeft()
        {
            if (selectIndex == cursorIndex)
            {
                cursorIndex--;
                if (cursorIndex < 0)
                    cursorIndex = 0;
                selectIndex = cursorIndex;
            }
            else if (selectIndex > cursorIndex)
            {
                selectIndex = cursorIndex;
            }
            else
            {
                cursorIndex = selectIndex;
            }
            ClearCursorCache();
        }

        public void MoveUp()
        {
            if (selectIndex < cursorIndex)
                selectIndex = cursorIndex;
            else
                cursorIndex = selectIndex;
            UpdateCursorCache();
            cursorPixel.y -= 1;
            cursorIndex = selectIndex = IndexAt(cursorPixel);
            if (cursorIndex <= 0)
                ClearCursorCache();
        }

        public void MoveDown()
        {
            if (selectIndex > cursorIndex)
                selectIndex = cursorIndex;
            else
                cursorIndex = selectIndex;
            UpdateCursorCache();
            cursorPixel.y += style.lineHeight + 5;
            cursorIndex = selectIndex = IndexAt(cursorPixel);
            if (cursorIndex == text.Length)
                ClearCursorCache();
        }

        public void MoveLineStart()
        {
            int p = selectIndex < cursorIndex ? selectIndex : cursorIndex;
            int i = p;
            while (i-- != 0)
            {
                if (text[i] == '\n')
                {
                    selectIndex = cursorIndex = i + 1;
                    return;
                }
            }
            selectIndex = cursorIndex = 0;
        }

        public void MoveLineEnd()
        {
            int p = selectIndex > cursorIndex ? selectIndex : cursorIndex;
            int i = p;
            int length = text.Length;
            while (i < length)
            {
                if (text[i] == '\n')
                {
                    selectIndex = cursorIndex = i;
                    return;
                }
                i++;
            }
            selectIndex = cursorIndex = length;
        }

        public void MoveVisualLineStart()
        {
            cursorIndex = selectIndex = VisualLineStart(cursorIndex < selectIndex ? cursorIndex : selectIndex);
        }

        public void MoveVisualLineEnd()
        {
            cursorIndex = selectIndex = VisualLineEnd(cursorIndex > selectIndex ? cursorIndex : selectIndex);
        }

        public void MoveToTextStart()
        {
            selectIndex = cursorIndex = 0;
        }

        public void MoveToTextEnd()
        {
            selectIndex = cursorIndex = text.Length;
        }

        public void MoveToNextParagraph()
        {
            cursorIndex = cursorIndex > selectIndex ? cursorIndex : selectIndex;
            if (cursorIndex < text.Length)
            {
                selectIndex = cursorIndex = text.IndexOf('\n', cursorIndex + 1);
                if (cursorIndex == -1)
                    selectIndex = cursorIndex = text.Length;
            }
        }

        public void MoveToPreviousParagraph()
        {
            cursorIndex = cursorIndex < selectIndex ? cursorIndex : selectIndex;
            if (cursorIndex > 1)
                selectIndex = cursorIndex = AfterLineFeedAtOrBefore(cursorIndex - 2);
            else
                selectIndex = cursorIndex = 0;
        }

        public void MoveWordRight()
        {
            cursorIndex = cursorIndex > selectIndex ? cursorIndex : selectIndex;
            cursorIndex = selectIndex = NextSeparator(cursorIndex);
            ClearCursorCache();
        }

        public void MoveToNextWordStart()
        {
            ClearCursorCache();
            if (cursorIndex != selectIndex)
            {
                MoveRight();
                return;
            }
            cursorIndex = selectIndex = NextWordStart(cursorIndex);
        }

        public void MoveToPreviousWordStart()
        {
            ClearCursorCache();
            if (cursorIndex != selectIndex)
            {
                MoveLeft();
                return;
            }
            cursorIndex = selectIndex = PreviousWordStart(cursorIndex);
        }

        public void MoveWordLeft()
        {
            cursorIndex = cursorIndex < selectIndex ? cursorIndex : selectIndex;
            cursorIndex = PreviousSeparator(cursorIndex);
            selectIndex = cursorIndex;
        }

        public void SelectLeft()
        {
            if (justSelectedWord && cursorIndex > selectIndex)
            {
                int swap = cursorIndex;
                cursorIndex = selectIndex;
                selectIndex = swap;
            }
            justSelectedWord = false;
            cursorIndex--;
            if (cursorIndex < 0)
                cursorIndex = 0;
        }

        public void SelectRight()
        {
            if (justSelectedWord && cursorIndex < selectIndex)
            {
                int swap = cursorIndex;
                cursorIndex = selectIndex;
                selectIndex = swap;
            }
            justSelectedWord = false;
            cursorIndex++;
            int length = text.Length;
            if (cursorIndex > length)
                cursorIndex = length;
        }

        public void SelectUp()
        {
            UpdateCursorCache();
            cursorPixel.y -= 1;
            cursorIndex = IndexAt(cursorPixel);
        }

        public void SelectDown()
        {
            UpdateCursorCache();
            cursorPixel.y += style.lineHeight + 5;
            cursorIndex = IndexAt(cursorPixel);
        }

        public void SelectToTextEnd()
        {
            cursorIndex = text.Length;
        }

        public void SelectToTextStart()
        {
            cursorIndex = 0;
        }

        public void ExtendToVisualLineStart()
        {
            ClearCursorCache();
            if (cursorIndex < selectIndex)
            {
                cursorIndex = VisualLineStart(cursorIndex);
            }
            else
            {
                int previous = cursorIndex;
                cursorIndex = VisualLineStart(selectIndex);
                selectIndex = previous;
            }
        }

        public void ExtendToVisualLineEnd()
        {
            ClearCursorCache();
            if (cursorIndex > selectIndex)
            {
                cursorIndex = VisualLineEnd(cursorIndex);
            }
            else
            {
                int previous = cursorIndex;
                cursorIndex = VisualLineEnd(selectIndex);
                selectIndex = previous;
            }
        }

        public void SelectToVisualLineStart()
        {
            ClearCursorCache();
            cursorIndex = VisualLineStart(cursorIndex);
        }

        public void SelectToVisualLineEnd()
        {
            ClearCursorCache();
            cursorIndex = VisualLineEnd(cursorIndex);
        }

        public void SelectToNextParagraph()
        {
            ClearCursorCache();
            bool wasBehind = cursorIndex < selectIndex;
            if (cursorIndex < text.Length)
            {
                cursorIndex = text.IndexOf('\n', cursorIndex + 1);
                if (cursorIndex == -1)
                    cursorIndex = text.Length;
                if (wasBehind && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
        }

        public void SelectToPreviousParagraph()
        {
            ClearCursorCache();
            bool wasInFront = cursorIndex > selectIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = AfterLineFeedAtOrBefore(cursorIndex - 2);
                if (wasInFront && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
            {
                cursorIndex = 0;
            }
        }

        // The run of one character class around the cursor.
        public void SelectWordAtCursor()
        {
            ClearCursorCache();
            int length = text.Length;
            selectIndex = cursorIndex;
            if (length == 0)
                return;
            if (cursorIndex >= length)
                cursorIndex = length - 1;
            if (selectIndex >= length)
                selectIndex = length - 1;
            cursorIndex = RunEnd(cursorIndex, 1);
            selectIndex = RunEnd(selectIndex, -1);
            justSelectedWord = true;
        }

        public void SelectParagraphAtCursor()
        {
            ClearCursorCache();
            int length = text.Length;
            if (cursorIndex < length)
            {
                cursorIndex = text.IndexOf('\n', cursorIndex);
                cursorIndex = cursorIndex == -1 ? text.Length : cursorIndex + 1;
            }
            if (selectIndex != 0)
                selectIndex = AfterLineFeedAtOrBefore(selectIndex - 1);
        }

        public void SelectWordRight()
        {
            ClearCursorCache();
            int anchor = selectIndex;
            if (cursorIndex < selectIndex)
            {
                selectIndex = cursorIndex;
                MoveWordRight();
                selectIndex = anchor;
                cursorIndex = cursorIndex < selectIndex ? cursorIndex : selectIndex;
                return;
            }
            selectIndex = cursorIndex;
            MoveWordRight();
            selectIndex = anchor;
        }

        public void SelectWordLeft()
        {
            ClearCursorCache();
            int anchor = selectIndex;
            if (cursorIndex > selectIndex)
            {
                selectIndex = cursorIndex;
                MoveWordLeft();
                selectIndex = anchor;
                cursorIndex = cursorIndex > selectIndex ? cursorIndex : selectIndex;
                return;
            }
            selectIndex = cursorIndex;
            MoveWordLeft();
            selectIndex = anchor;
        }

        public void SelectToPreviousWordStart()
        {
            ClearCursorCache();
            cursorIndex = PreviousWordStart(cursorIndex);
        }

        public void SelectToNextWordStart()
        {
            ClearCursorCache();
            cursorIndex = NextWordStart(cursorIndex);
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = text.Length;
            ClearCursorCache();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            ClearCursorCache();
        }

        public bool Delete()
        {
            if (cursorIndex != selectIndex)
                return DeleteSelected();
            if (cursorIndex < text.Length)
            {
                text = text.Remove(cursorIndex, 1);
                return true;
            }
            return false;
        }

        public bool Backspace()
        {
            if (cursorIndex != selectIndex)
                return DeleteSelected();
            if (cursorIndex > 0)
            {
                text = text.Remove(cursorIndex - 1, 1);
                selectIndex = --cursorIndex;
                ClearCursorCache();
                return true;
            }
            return false;
        }

        public bool DeletePreviousWord()
        {
            if (cursorIndex != selectIndex)
                return DeleteSelected();
            int start = PreviousWordStart(cursorIndex);
            if (cursorIndex != start)
            {
                text = text.Remove(start, cursorIndex - start);
                selectIndex = cursorIndex = start;
                return true;
            }
            return false;
        }

        public bool DeleteNextWord()
        {
            if (cursorIndex != selectIndex)
                return DeleteSelected();
            int end = NextWordStart(cursorIndex);
            if (cursorIndex < text.Length)
            {
                text = text.Remove(cursorIndex, end - cursorIndex);
                return true;
            }
            return false;
        }

        public bool DeleteToLineStart()
        {
            if (cursorIndex != selectIndex)
                return DeleteSelected();
            int start = cursorIndex;
            int i = start;
            while (i-- != 0)
            {
                if (text[i] == '\n')
                {
                    start = i + 1;
                    break;
                }
            }
            if (i == -1)
                start = 0;
            if (cursorIndex != start)
            {
                text = text.Remove(start, cursorIndex - start);
                selectIndex = cursorIndex = start;
                return true;
            }
            return false;
        }

        public bool Cut()
        {
            if (isPassword)
                return false;
            Copy();
            return DeleteSelected();
        }

        public void Copy()
        {
            if (selectIndex == cursorIndex || isPassword)
                return;
            GUIUtility.systemCopyBuffer = SelectionText;
        }

        public bool Paste()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelected(pasted);
            return true;
        }

        public bool PasteAvailable()
        {
            return GUIUtility.systemCopyBuffer.Length != 0;
        }

        public void MoveCursorToPoint(Vector2 cursorPosition)
        {
            selectIndex = IndexAt(cursorPosition + scrollOffset);
            if (!Event.current.shift)
                cursorIndex = selectIndex;
            ClampIndices();
        }

        public void MoveDropToPoint(Vector2 cursorPosition)
        {
            dropIndex = IndexAt(cursorPosition + scrollOffset);
            ClampIndices();
        }

        public bool PointInSelection(Vector2 cursorPosition)
        {
            int index = IndexAt(cursorPosition + scrollOffset);
            return index > Mathf.MinInt(cursorIndex, selectIndex) && index < Mathf.MaxInt(cursorIndex, selectIndex);
        }

        public void SelectToPoint(Vector2 cursorPosition)
        {
            if (!dragSelectsWords)
            {
                cursorIndex = IndexAt(cursorPosition + scrollOffset);
                return;
            }
            int index = IndexAt(cursorPosition + scrollOffset);
            if (snapMode == 0)
            {
                if (index < snapStartIndex)
                {
                    cursorIndex = RunEnd(index, -1);
                    selectIndex = RunEnd(snapStartIndex, 1);
                }
                else
                {
                    if (index >= text.Length)
                        index = text.Length - 1;
                    cursorIndex = RunEnd(index, 1);
                    selectIndex = RunEnd(snapStartIndex - 1, -1);
                }
                return;
            }
            if (index < snapStartIndex)
            {
                cursorIndex = AfterLineFeedAtOrBefore(index - 2);
                selectIndex = Mathf.MaxInt(0, LineFeedAtOrBefore(snapStartIndex));
            }
            else
            {
                if (index < text.Length)
                {
                    cursorIndex = text.IndexOf('\n', index + 1) + 1;
                    if (cursorIndex <= 0)
                        cursorIndex = text.Length;
                }
                else
                {
                    cursorIndex = text.Length;
                }
                selectIndex = AfterLineFeedAtOrBefore(snapStartIndex - 2);
            }
        }

        public void SetSnapMode(byte snapping)
        {
            snapMode = snapping;
        }

        public void SetDragSelectsWords(bool selectsWords)
        {
            dragSelectsWords = selectsWords;
            snapStartIndex = cursorIndex;
        }

        // The last line feed at or before the index, -1 for none.
        int LineFeedAtOrBefore(int index)
        {
            if (index < 0 || text.Length == 0)
                return -1;
            return text.LastIndexOf('\n', Mathf.MinInt(index, text.Length - 1));
        }

        int AfterLineFeedAtOrBefore(int index)
        {
            return LineFeedAtOrBefore(index) + 1;
        }

        int VisualLineStart(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x = 0;
            return IndexAt(point);
        }

        int VisualLineEnd(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x += 5000;
            return IndexAt(point);
        }

        int NextSeparator(int startPos)
        {
            int length = text.Length;
            while (startPos < length && !IsWordChar(text[startPos]))
                startPos++;
            while (startPos < length && IsWordChar(text[startPos]))
                startPos++;
            return startPos;
        }

        static bool IsWordChar(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        int PreviousSeparator(int startPos)
        {
            startPos--;
            while (startPos > 0 && !IsWordChar(text[startPos]))
                startPos--;
            while (startPos >= 0 && IsWordChar(text[startPos]))
                startPos--;
            return startPos + 1;
        }

        enum CharClass
        {
            LetterLike = 0,
            Symbol = 1,
            Symbol2 = 2,
            WhiteSpace = 3
        }

        static CharClass ClassOf(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharClass.WhiteSpace;
            if (char.IsLetterOrDigit(c) || c == '\'')
                return CharClass.LetterLike;
            return CharClass.Symbol;
        }

        int NextWordStart(int p)
        {
            int length = text.Length;
            if (p == length)
                return p;
            char c = text[p];
            CharClass type = ClassOf(c);
            if (type != CharClass.WhiteSpace)
            {
                p++;
                while (p < length && ClassOf(text[p]) == type)
                    p++;
            }
            else if (c == '\t' || c == '\n')
            {
                return p + 1;
            }
            if (p == length)
                return p;
            c = text[p];
            if (c == ' ')
            {
                while (p < length && char.IsWhiteSpace(text[p]))
                    p++;
            }
            return p;
        }

        int PreviousWordStart(int p)
        {
            if (p == 0)
                return p;
            p--;
            while (p > 0 && text[p] == ' ')
                p--;
            CharClass type = ClassOf(text[p]);
            if (type != CharClass.WhiteSpace)
            {
                while (p > 0 && ClassOf(text[p - 1]) == type)
                    p--;
            }
            return p;
        }

        int RunEnd(int p, int direction)
        {
            int length = text.Length;
            if (p >= length || p < 0)
                return p;
            CharClass type = ClassOf(text[p]);
            do
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= length)
                    return length;
            } while (ClassOf(text[p]) == type);
            if (direction == 1)
                return p;
            return p + 1;
        }

        // Focus against the keyboard control, then every index within the text.
        public void ClampIndices()
        {
            if (hasFocus && controlID != GUIUtility.keyboardControl)
                LoseFocus();
            if (!hasFocus && controlID == GUIUtility.keyboardControl)
            {
                hasFocus = true;
                GainFocus();
            }
            int length = text.Length;
            if (cursorIndex < 0)
                cursorIndex = 0;
            else if (cursorIndex > length)
                cursorIndex = length;
            if (selectIndex < 0)
                selectIndex = 0;
            else if (selectIndex > length)
                selectIndex = length;
            if (dropIndex > length)
                dropIndex = length;
        }

        // Draws the field with its selection or the input-method composition, scrolling the text
        // so that the cursor stays inside.
        public void DrawField(string newText)
        {
            string realText = text;
            int cursorPos = cursorIndex;
            string composition = Input.compositionString;
            if (composition.Length > 0)
            {
                content.text = newText.Substring(0, cursorIndex) + composition + newText.Substring(selectIndex);
                cursorPos += composition.Length;
            }
            else
            {
                content.text = newText;
            }
            cursorPixel = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content, cursorPos);
            Rect inner = style.padding.Remove(position);
            Vector2 contentSize = new Vector2(style.CalcSize(content).x, style.CalcHeight(content, position.width));
            if (contentSize.x < position.width)
            {
                scrollOffset.x = 0;
            }
            else
            {
                if (cursorPixel.x + 1 > scrollOffset.x + inner.width)
                    scrollOffset.x = cursorPixel.x - inner.width;
                if (cursorPixel.x < scrollOffset.x + style.padding.left)
                    scrollOffset.x = cursorPixel.x - style.padding.left;
            }
            if (contentSize.y < inner.height)
            {
                scrollOffset.y = 0;
            }
            else
            {
                if (cursorPixel.y + style.lineHeight > scrollOffset.y + inner.height + style.padding.top)
                    scrollOffset.y = cursorPixel.y - inner.height - style.padding.top + style.lineHeight;
                if (cursorPixel.y < scrollOffset.y + style.padding.top)
                    scrollOffset.y = cursorPixel.y - style.padding.top;
            }
            if (scrollOffset.y > 0 && contentSize.y - scrollOffset.y < inner.height)
                scrollOffset.y = contentSize.y - inner.height - style.padding.top - style.padding.bottom;
            scrollOffset.y = scrollOffset.y < 0 ? 0 : scrollOffset.y;

            Vector2 savedOffset = style.contentOffset;
            style.contentOffset -= scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            Input.compositionCursorPos = cursorPixel + new Vector2(position.x, position.y + style.lineHeight) - scrollOffset;
            if (composition.Length > 0)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length, true);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
            if (dropIndex != -1)
                style.DrawCursor(position, content, controlID, dropIndex);
            style.contentOffset = savedOffset;
            style.Internal_clipOffset = Vector2.Zero;
            content.text = realText;
        }

        public bool ApplyKeyEvent(Event e)
        {
            BuildKeyBindings();
            EventModifiers modifiers = e.modifiers;
            e.modifiers &= ~EventModifiers.CapsLock;
            TextEditOp op;
            if (keyBindings.TryGetValue(e, out op))
            {
                RunOperation(op);
                e.modifiers = modifiers;
                return true;
            }
            e.modifiers = modifiers;
            return false;
        }

        // True only for the edits that changed the text.
        public bool RunOperation(TextEditOp operation)
        {
            switch (operation)
            {
                case TextEditOp.MoveLeft: MoveLeft(); break;
                case TextEditOp.MoveRight: MoveRight(); break;
                case TextEditOp.MoveUp: MoveUp(); break;
                case TextEditOp.MoveDown: MoveDown(); break;
                case TextEditOp.MoveLineStart: MoveLineStart(); break;
                case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
                case TextEditOp.MoveWordRight: MoveWordRight(); break;
                case TextEditOp.MoveToNextWordStart: MoveToNextWordStart(); break;
                case TextEditOp.MoveToPreviousWordStart: MoveToPreviousWordStart(); break;
                case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
                case TextEditOp.MoveToTextStart: MoveToTextStart(); break;
                case TextEditOp.MoveToTextEnd: MoveToTextEnd(); break;
                case TextEditOp.MoveToNextParagraph: MoveToNextParagraph(); break;
                case TextEditOp.MoveToPreviousParagraph: MoveToPreviousParagraph(); break;
                case TextEditOp.MoveVisualLineStart: MoveVisualLineStart(); break;
                case TextEditOp.MoveVisualLineEnd: MoveVisualLineEnd(); break;
                case TextEditOp.SelectLeft: SelectLeft(); break;
                case TextEditOp.SelectRight: SelectRight(); break;
                case TextEditOp.SelectUp: SelectUp(); break;
                case TextEditOp.SelectDown: SelectDown(); break;
                case TextEditOp.SelectWordRight: SelectWordRight(); break;
                case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
                case TextEditOp.SelectToPreviousWordStart: SelectToPreviousWordStart(); break;
                case TextEditOp.SelectToNextWordStart: SelectToNextWordStart(); break;
                case TextEditOp.SelectToTextStart: SelectToTextStart(); break;
                case TextEditOp.SelectToTextEnd: SelectToTextEnd(); break;
                case TextEditOp.ExtendToVisualLineStart: ExtendToVisualLineStart(); break;
                case TextEditOp.ExtendToVisualLineEnd: ExtendToVisualLineEnd(); break;
                case TextEditOp.SelectToNextParagraph: SelectToNextParagraph(); break;
                case TextEditOp.SelectToPreviousParagraph: SelectToPreviousParagraph(); break;
                case TextEditOp.SelectToVisualLineStart: SelectToVisualLineStart(); break;
                case TextEditOp.SelectToVisualLineEnd: SelectToVisualLineEnd(); break;
                case TextEditOp.Delete: return Delete();
                case TextEditOp.Backspace: return Backspace();
                case TextEditOp.Cut: return Cut();
                case TextEditOp.Copy: Copy(); break;
                case TextEditOp.Paste: return Paste();
                case TextEditOp.SelectAll: SelectAll(); break;
                case TextEditOp.SelectNone: SelectNone(); break;
                case TextEditOp.DeletePreviousWord: return DeletePreviousWord();
                case TextEditOp.DeleteToLineStart: return DeleteToLineStart();
                case TextEditOp.DeleteNextWord: return DeleteNextWord();
                default:
                    Debug.LogMessage("Unimplemented: " + (int)operation);
                    break;
            }
            return false;
        }

        public void StoreBackup()
        {
            backupText = text;
            backupCursor = cursorIndex;
            backupSelect = selectIndex;
        }

        public void RestoreBackup()
        {
            content.text = backupText;
            cursorIndex = backupCursor;
            selectIndex = backupSelect;
        }

        static void BindKey(string key, TextEditOp action)
        {
            keyBindings[Event.KeyboardEvent(key)] = action;
        }

        // 37 bindings, each on a key of its own; a later binding of the same event would replace
        // an earlier one.
        void BuildKeyBindings()
        {
            if (keyBindings != null)
                return;
            keyBindings = new Dictionary<Event, TextEditOp>();
            BindKey("left", TextEditOp.MoveLeft);
            BindKey("right", TextEditOp.MoveRight);
            BindKey("up", TextEditOp.MoveUp);
            BindKey("down", TextEditOp.MoveDown);
            BindKey("#left", TextEditOp.SelectLeft);
            BindKey("#right", TextEditOp.SelectRight);
            BindKey("#up", TextEditOp.SelectUp);
            BindKey("#down", TextEditOp.SelectDown);
            BindKey("delete", TextEditOp.Delete);
            BindKey("backspace", TextEditOp.Backspace);
            BindKey("#backspace", TextEditOp.Backspace);
            BindKey("home", TextEditOp.MoveVisualLineStart);
            BindKey("end", TextEditOp.MoveVisualLineEnd);
            BindKey("&left", TextEditOp.MoveWordLeft);
            BindKey("&right", TextEditOp.MoveWordRight);
            BindKey("&up", TextEditOp.MoveToPreviousParagraph);
            BindKey("&down", TextEditOp.MoveToNextParagraph);
            BindKey("%left", TextEditOp.MoveToPreviousWordStart);
            BindKey("%right", TextEditOp.MoveToNextWordStart);
            BindKey("%up", TextEditOp.MoveToPreviousParagraph);
            BindKey("%down", TextEditOp.MoveToNextParagraph);
            BindKey("#%left", TextEditOp.SelectToPreviousWordStart);
            BindKey("#%right", TextEditOp.SelectToNextWordStart);
            BindKey("#%up", TextEditOp.SelectToPreviousParagraph);
            BindKey("#%down", TextEditOp.SelectToNextParagraph);
            BindKey("#home", TextEditOp.SelectToVisualLineStart);
            BindKey("#end", TextEditOp.SelectToVisualLineEnd);
            BindKey("^delete", TextEditOp.DeleteNextWord);
            BindKey("^backspace", TextEditOp.DeletePreviousWord);
            BindKey("%backspace", TextEditOp.DeleteToLineStart);
            BindKey("^a", TextEditOp.SelectAll);
            BindKey("^x", TextEditOp.Cut);
            BindKey("^c", TextEditOp.Copy);
            BindKey("^v", TextEditOp.Paste);
            BindKey("#delete", TextEditOp.Cut);
            BindKey("^insert", TextEditOp.Copy);
            BindKey("#insert", TextEditOp.Paste);
        }
    }
}
