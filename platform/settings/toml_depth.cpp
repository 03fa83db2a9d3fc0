#include "platform/settings/toml_depth.h"

#include <vector>

namespace talvek::platform {

namespace {

class DepthScan {
 public:
  explicit DepthScan(std::string_view text) : text_(text) {}

  std::optional<DepthProblem> Run() {
    while (at_ < text_.size() && !problem_) Step();
    return problem_;
  }

 private:
  enum class Open : char { Array, Table };

  void Step() {
    const char c = text_[at_];
    if (c == '"' || c == '\'') return String(c);
    ++at_;
    switch (c) {
      case '#':
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        break;
      case '\n':
        ++line_;
        if (open_.empty()) StartKey();
        break;
      case '.':
        if (inKey_ && ++parts_ > kMaxKeyParts)
          Refuse("a key of more than " + std::to_string(kMaxKeyParts) + " dotted parts");
        break;
      case '=':
        inKey_ = false;
        break;
      case ',':
        if (!open_.empty() && open_.back() == Open::Table) StartKey();
        break;
      case '[':
        if (!inKey_) Push(Open::Array);  // in a key's place it opens a header
        break;
      case '{':
        if (!inKey_) Push(Open::Table);
        break;
      case ']':
      case '}':
        if (!open_.empty() && open_.back() == (c == ']' ? Open::Array : Open::Table)) {
          open_.pop_back();
          inKey_ = false;
        }
        break;
      default:
        break;
    }
  }

  // A basic ("...") or literal ('...') string, on one line or, tripled, on many; at_ is on its
  // first quote. A string left open at the end of its line ends there for the scan.
  void String(char quote) {
    const bool multiLine = text_.substr(at_, 3) == std::string(3, quote);
    at_ += multiLine ? 3 : 1;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == quote && (!multiLine || text_.substr(at_, 3) == std::string(3, quote))) break;
      if (c == '\n') {
        if (!multiLine) return;
        ++line_;
      }
      at_ += c == '\\' && quote == '"' && at_ + 1 < text_.size() && text_[at_ + 1] != '\n' ? 2 : 1;
    }
    if (!multiLine) {
      ++at_;
      return;
    }
    at_ += 3;
    // Up to two more quotes belong to the string ("""a"""" holds a").
    for (int i = 0; i < 2 && at_ < text_.size() && text_[at_] == quote; ++i) ++at_;
  }

  void StartKey() {
    inKey_ = true;
    parts_ = 1;
  }

  void Push(Open open) {
    if (open_.size() >= static_cast<std::size_t>(kMaxValueDepth)) {
      Refuse("arrays and inline tables nested more than " + std::to_string(kMaxValueDepth) +
             " deep");
      return;
    }
    open_.push_back(open);
    if (open == Open::Table) StartKey();
  }

  void Refuse(std::string problem) { problem_ = DepthProblem{line_, std::move(problem)}; }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::vector<Open> open_;  // the arrays and inline tables open here, innermost last
  bool inKey_ = true;       // where a key (or a header) is read, not a value
  int parts_ = 1;           // of the key being read
  std::optional<DepthProblem> problem_;
};

}  // namespace

std::optional<DepthProblem> TooDeep(std::string_view text) {
  return DepthScan(text).Run();
}

}  // namespace talvek::platform
