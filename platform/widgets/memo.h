#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets/dialog.h"

namespace talvek::platform {

// A multi-line editable text box with a vertical scroll bar, in the system's window colours.
// Long lines wrap at word boundaries onto the rows below. Arrows, Home, End, Page Up and Down
// move the caret, typing inserts, Backspace and Delete remove, Return splits a line; the mouse
// wheel and the scroll bar scroll.
class Memo : public Control {
 public:
  static constexpr int kScrollBarWidth = 17;
  using Measure = std::function<int(std::string_view)>;  // text width in pixels

  Memo(int left, int top, int width, int height, int lineHeight, std::vector<std::string> lines,
       Measure measure);

  const std::vector<std::string>& Lines() const { return lines_; }
  int CaretLine() const { return caretLine_; }
  int CaretColumn() const { return caretColumn_; }
  int TopRow() const { return topRow_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int VisibleRows() const;

  void Paint(render::FrameSurface& surface, bool focused) const override;
  bool KeyPress(DialogKey key) override;
  void TextInput(std::string_view utf8) override;
  void MouseDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void Wheel(int notches) override;

 private:
  // A row on screen: the bytes [begin, end) of one line.
  struct Row {
    int line, begin, end;
  };
  struct Thumb {
    int top, height;
  };

  int WrapWidth() const;
  void Rewrap();
  int RowOfCaret() const;
  int ColumnNear(int row, int x) const;
  int RowWidth(int row, int column) const;
  void MoveRows(int delta);
  int MaxTopRow() const;
  void ScrollTo(int row);
  void KeepCaretVisible();
  void MoveCaretTo(int line, int column);
  Thumb ScrollThumb() const;
  int TrackTop() const { return Top + 2 + kScrollBarWidth; }
  int TrackHeight() const;

  int lineHeight_;
  std::vector<std::string> lines_;
  Measure measure_;
  std::vector<Row> rows_;
  int topRow_ = 0;
  int caretLine_ = 0;
  int caretColumn_ = 0;  // byte offset into the caret line
  int dragOffset_ = -1;  // where the scroll thumb was grabbed, -1 when not dragging
};

}  // namespace talvek::platform
