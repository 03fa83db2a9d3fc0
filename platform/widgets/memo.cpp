/*
 * Implements a multi-line text editor with word wrap, a caret and a vertical scroll bar. The text
 * lives in lines_, and Rewrap derives from it rows_, the byte ranges shown as screen rows. Every
 * edit therefore changes lines_, calls Rewrap and only then places the caret or scrolls, since
 * both read rows_. The caret is kept as a line and a byte column, which RowOfCaret maps to a row
 * when needed. Keys and clicks in the text bring the caret into view, while the wheel and the
 * scroll bar move the view alone.
 */
#include "platform/widgets/memo.h"

#include <algorithm>
#include <cstdlib>

#include "platform/widgets/control_paint.h"

namespace talvek::platform {

namespace sc = system_colour;
using paint::NextBoundary;
using paint::PrevBoundary;
using render::FrameSurface;

namespace {
constexpr int kFontPoints = 8;
constexpr int kTextInset = 4;  // from the left edge to the first character
constexpr int kWheelRows = 3;
}  // namespace

// The line height is at least 1 because VisibleRows and MouseDown divide by it.
Memo::Memo(int left, int top, int width, int height, int lineHeight, std::vector<std::string> lines,
           Measure measure)
    : Control(left, top, width, height),
      lineHeight_(std::max(lineHeight, 1)),
      lines_(std::move(lines)),
      measure_(std::move(measure)) {
  // There is at least one line, if an empty one, so that lines_[caretLine_] is valid from the
  // start.
  if (lines_.empty()) lines_.emplace_back();
  Rewrap();
}

int Memo::VisibleRows() const {
  // Three pixels are left above and below the text: a height of 100 with lines of 13 shows 94 / 13
  // = 7 rows. At least one counts, so that paging moves.
  return std::max(1, (Height - 6) / lineHeight_);
}
int Memo::WrapWidth() const {
  // The last 2 keeps spare pixels before the scroll bar, where the caret fits after a full row's
  // last letter.
  return Width - 2 - kScrollBarWidth - kTextInset - 2;
}
int Memo::MaxTopRow() const {
  return std::max(0, RowCount() - VisibleRows());
}
void Memo::ScrollTo(int row) {
  topRow_ = std::clamp(row, 0, MaxTopRow());
}
int Memo::TrackHeight() const {
  return std::max(0, Height - 4 - 2 * kScrollBarWidth);
}

// Greedy word wrap: a row ends after the last space that lets it fit; a word wider than the
// box is broken where it overflows.
void Memo::Rewrap() {
  rows_.clear();
  const int maxWidth = WrapWidth();
  for (int line = 0; line < static_cast<int>(lines_.size()); ++line) {
    const std::string& text = lines_[line];
    const int size = static_cast<int>(text.size());
    int begin = 0;
    // Runs at least once, so an empty line still gets a row for the caret to stand on.
    do {
      int pos = begin;
      int lastBreak = -1;
      while (pos < size) {
        const int next = NextBoundary(text, pos);
        const bool space = text[pos] == ' ';
        // A space does not end a row, so trailing spaces may hang past the edge and the next row
        // starts with a word.
        if (!space && measure_(std::string_view(text).substr(begin, next - begin)) > maxWidth)
          break;
        if (space) lastBreak = next;
        pos = next;
      }
      // With one unit a letter and room for 5, "aa bb cc" breaks after the second space, into [0,
      // 6) and [6, 8). "abcdefg" has no space and breaks at 5. NextBoundary takes at least one
      // character even when it is too wide, or the loop would not end.
      const int end = pos >= size         ? size
                      : lastBreak > begin ? lastBreak
                                          : std::max(pos, NextBoundary(text, begin));
      rows_.push_back({line, begin, end});
      begin = end;
    } while (begin < size);
  }
  // An edit can leave fewer rows than the view was scrolled to.
  topRow_ = std::min(topRow_, MaxTopRow());
}

// A column on a wrap belongs to the lower row: with rows [0, 6) and [6, 8), column 6 is on the
// second. Column 8, the line's end, is below no row's end, so the last row found is kept.
int Memo::RowOfCaret() const {
  int found = 0;
  for (int r = 0; r < RowCount(); ++r) {
    if (rows_[r].line != caretLine_) continue;
    found = r;
    if (caretColumn_ < rows_[r].end) break;
  }
  return found;
}

int Memo::RowWidth(int row, int column) const {
  const Row& r = rows_[row];
  return measure_(std::string_view(lines_[r.line]).substr(r.begin, column - r.begin));
}

// The column of the row nearest to x pixels from the row's start; on a wrapped row the caret
// stays before the row's end, which belongs to the row below.
int Memo::ColumnNear(int row, int x) const {
  const Row& r = rows_[row];
  const std::string& text = lines_[r.line];
  const bool lastOfLine = row + 1 >= RowCount() || rows_[row + 1].line != r.line;
  const int limit = lastOfLine ? r.end : PrevBoundary(text, r.end);
  int best = r.begin;
  int bestDistance = 1 << 30;
  // The limit is tested after measuring, so an empty row yields its start. Of two equally near
  // columns the earlier wins.
  for (int at = r.begin;; at = NextBoundary(text, at)) {
    const int distance = std::abs(RowWidth(row, at) - x);
    if (distance < bestDistance) bestDistance = distance, best = at;
    if (at >= limit) break;
  }
  return std::max(r.begin, std::min(best, limit));
}

// Scrolls no further than needed: with 7 rows visible from row 0, a caret on row 10 makes row 4
// the top one.
void Memo::KeepCaretVisible() {
  const int row = RowOfCaret();
  if (row < topRow_) ScrollTo(row);
  if (row >= topRow_ + VisibleRows()) ScrollTo(row - VisibleRows() + 1);
}

// The line is clamped first, as the column's limit depends on it. The column must already be a
// code point boundary; clamping does not align it.
void Memo::MoveCaretTo(int line, int column) {
  caretLine_ = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
  caretColumn_ = std::clamp(column, 0, static_cast<int>(lines_[caretLine_].size()));
  KeepCaretVisible();
}

void Memo::MoveRows(int delta) {
  const int from = RowOfCaret();
  const int to = std::clamp(from + delta, 0, RowCount() - 1);
  // The move keeps the pixel position, not the column. It is measured afresh each time, so passing
  // through a short row loses the earlier position.
  const int x = RowWidth(from, caretColumn_);
  MoveCaretTo(rows_[to].line, ColumnNear(to, x));
}

// On a track of 100 with 5 of 20 rows visible the thumb is 25 high; at the last top row, 15, it
// sits 75 down and touches the end. The minimum of 8 keeps it grabbable in long texts.
Memo::Thumb Memo::ScrollThumb() const {
  const int visible = VisibleRows();
  const int height =
      RowCount() <= visible ? TrackHeight() : std::max(8, TrackHeight() * visible / RowCount());
  const int maxTop = MaxTopRow();
  const int top =
      maxTop == 0 ? TrackTop() : TrackTop() + (TrackHeight() - height) * topRow_ / maxTop;
  return {top, height};
}

void Memo::Paint(FrameSurface& s, bool focused) const {
  s.FillRect(Left, Top, Left + Width, Top + Height, sc::Window);
  paint::Bevel(s, Left, Top, Width, Height, false);
  const int textLeft = Left + kTextInset;
  const int textRight = Left + Width - 2 - kScrollBarWidth;
  const int textTop = Top + 3;
  s.ClipTo(Left + 2, Top + 2, textRight, Top + Height - 2);
  s.Brush.Style(render::BrushStyle::Clear);
  s.Font.Size(kFontPoints);
  s.Font.Color(sc::WindowText);
  // One row more than fits, so that a partly visible row at the bottom is drawn and cut by the
  // clip.
  const int last = std::min(RowCount(), topRow_ + VisibleRows() + 1);
  for (int r = topRow_; r < last; ++r) {
    const Row& row = rows_[r];
    s.TextOut(textLeft, textTop + (r - topRow_) * lineHeight_,
              std::string_view(lines_[row.line]).substr(row.begin, row.end - row.begin));
  }
  const int caretRow = RowOfCaret();
  if (focused && caretRow >= topRow_ && caretRow < last) {
    const int cx = textLeft + RowWidth(caretRow, caretColumn_);
    const int cy = textTop + (caretRow - topRow_) * lineHeight_;
    s.FillRect(cx, cy, cx + 1, cy + lineHeight_, sc::WindowText);
  }
  s.ClearClip();

  // The vertical scroll bar: two arrow buttons and the thumb on a light track.
  const int barTop = Top + 2;
  const int barBottom = Top + Height - 2;
  const int barRight = textRight + kScrollBarWidth;
  s.FillRect(textRight, barTop, barRight, barBottom, sc::ScrollTrack);
  for (const bool up : {true, false}) {
    const int boxTop = up ? barTop : barBottom - kScrollBarWidth;
    s.FillRect(textRight, boxTop, barRight, boxTop + kScrollBarWidth, sc::Face);
    paint::Bevel(s, textRight, boxTop, kScrollBarWidth, kScrollBarWidth, true);
    paint::Arrow(s, textRight + kScrollBarWidth / 2, boxTop + kScrollBarWidth / 2, up);
  }
  const Thumb thumb = ScrollThumb();
  s.FillRect(textRight, thumb.top, barRight, thumb.top + thumb.height, sc::Face);
  paint::Bevel(s, textRight, thumb.top, kScrollBarWidth, thumb.height, true);
}

bool Memo::KeyPress(DialogKey key) {
  // This refers into lines_, so inserting or erasing lines can invalidate it; the cases below
  // finish with it first.
  std::string& line = lines_[caretLine_];
  const int size = static_cast<int>(line.size());
  switch (key) {
    case DialogKey::Left:
      if (caretColumn_ > 0)
        MoveCaretTo(caretLine_, PrevBoundary(line, caretColumn_));
      else if (caretLine_ > 0)
        MoveCaretTo(caretLine_ - 1, static_cast<int>(lines_[caretLine_ - 1].size()));
      return true;
    case DialogKey::Right:
      if (caretColumn_ < size)
        MoveCaretTo(caretLine_, NextBoundary(line, caretColumn_));
      else if (caretLine_ + 1 < static_cast<int>(lines_.size()))
        MoveCaretTo(caretLine_ + 1, 0);
      return true;
    case DialogKey::Up:
      MoveRows(-1);
      return true;
    case DialogKey::Down:
      MoveRows(1);
      return true;
    case DialogKey::Home:
      MoveCaretTo(caretLine_, 0);
      return true;
    case DialogKey::End:
      MoveCaretTo(caretLine_, size);
      return true;
    case DialogKey::CtrlHome:
      MoveCaretTo(0, 0);
      return true;
    case DialogKey::CtrlEnd:
      MoveCaretTo(static_cast<int>(lines_.size()) - 1, 1 << 30);
      return true;
    case DialogKey::PageUp:
      // View and caret move by the same page, so the caret keeps its height in the box except near
      // the ends of the text.
      ScrollTo(topRow_ - VisibleRows());
      MoveRows(-VisibleRows());
      return true;
    case DialogKey::PageDown:
      ScrollTo(topRow_ + VisibleRows());
      MoveRows(VisibleRows());
      return true;
    case DialogKey::Return: {
      std::string tail = line.substr(caretColumn_);
      line.erase(caretColumn_);
      lines_.insert(lines_.begin() + caretLine_ + 1, std::move(tail));
      Rewrap();
      MoveCaretTo(caretLine_ + 1, 0);
      return true;
    }
    case DialogKey::Backspace:
      if (caretColumn_ > 0) {
        const int from = PrevBoundary(line, caretColumn_);
        line.erase(from, caretColumn_ - from);
        Rewrap();
        MoveCaretTo(caretLine_, from);
      } else if (caretLine_ > 0) {
        // Taken before the lines are joined: the caret goes where they met.
        const int column = static_cast<int>(lines_[caretLine_ - 1].size());
        lines_[caretLine_ - 1] += line;
        lines_.erase(lines_.begin() + caretLine_);
        Rewrap();
        MoveCaretTo(caretLine_ - 1, column);
      }
      return true;
    case DialogKey::Delete:
      if (caretColumn_ < size) {
        line.erase(caretColumn_, NextBoundary(line, caretColumn_) - caretColumn_);
      } else if (caretLine_ + 1 < static_cast<int>(lines_.size())) {
        line += lines_[caretLine_ + 1];
        lines_.erase(lines_.begin() + caretLine_ + 1);
      }
      // The caret's line and column stay valid, but its row may have changed.
      Rewrap();
      KeepCaretVisible();
      return true;
    default:
      return false;
  }
}

void Memo::TextInput(std::string_view utf8) {
  // Line breaks and tabs are dropped, so typed text stays within one line: "a\nb" goes in as "ab".
  std::string clean;
  for (char c : utf8)
    if (c != '\n' && c != '\r' && c != '\t') clean += c;
  lines_[caretLine_].insert(caretColumn_, clean);
  Rewrap();
  MoveCaretTo(caretLine_, caretColumn_ + static_cast<int>(clean.size()));
}

void Memo::MouseDown(int x, int y) {
  if (x >= Left + Width - 2 - kScrollBarWidth) {
    const Thumb thumb = ScrollThumb();
    // The arrows scroll one row and the track beside the thumb one page. A press on the thumb
    // starts a drag and stores where it was gripped, so it does not jump to the pointer.
    if (y < TrackTop())
      ScrollTo(topRow_ - 1);
    else if (y >= TrackTop() + TrackHeight())
      ScrollTo(topRow_ + 1);
    else if (y < thumb.top)
      ScrollTo(topRow_ - VisibleRows());
    else if (y >= thumb.top + thumb.height)
      ScrollTo(topRow_ + VisibleRows());
    else
      dragOffset_ = y - thumb.top;
    return;
  }
  // Clicks above the text take the top row and clicks below it the last. With lines of 13, a click
  // 30 below Top gives 27 / 13 = 2 rows down.
  const int row = std::min(topRow_ + std::max(0, y - Top - 3) / lineHeight_, RowCount() - 1);
  caretLine_ = rows_[row].line;
  caretColumn_ = ColumnNear(row, x - (Left + kTextInset));
  KeepCaretVisible();
}

void Memo::MouseMove(int, int y) {
  if (dragOffset_ < 0) return;
  const int range = TrackHeight() - ScrollThumb().height;
  // A thumb that fills the track has nowhere to go, and the division below needs a range above
  // zero.
  if (range <= 0) return;
  const int offset = y - dragOffset_ - TrackTop();
  // Reverses ScrollThumb, rounding to the nearest row: with a range of 75 and a highest top row of
  // 15, an offset of 38 gives (570 + 37) / 75 = 8. ScrollTo clamps drags beyond the track.
  ScrollTo((offset * MaxTopRow() + range / 2) / range);
}

void Memo::MouseUp(int, int) {
  // A negative offset means that no drag is under way.
  dragOffset_ = -1;
}

void Memo::Wheel(int notches) {
  // Positive notches scroll up. The caret stays behind, possibly out of view, until a key or click
  // brings it back.
  ScrollTo(topRow_ - kWheelRows * notches);
}

}  // namespace talvek::platform
