#pragma once
// Names and text literals of expression nodes, each text kept once for the
// process. A script names few variables many times over (a million lines of
// x = x + 1 hold two million x's), so a node holds a pointer to the one
// copy instead of a text of its own.

#include <string>
#include <string_view>

namespace tarvel {

// The process's copy of text; it never moves and is never released.
[[nodiscard]] const std::string& pooled_text(std::string_view text);

// A node's text: reads as the pooled std::string, is set from any text.
class PooledText {
 public:
  PooledText() : text_(&pooled_text({})) {}
  PooledText& operator=(std::string_view text) {
    text_ = &pooled_text(text);
    return *this;
  }

  [[nodiscard]] const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }
  operator std::string_view() const { return *text_; }

  [[nodiscard]] size_t size() const { return text_->size(); }
  [[nodiscard]] bool empty() const { return text_->empty(); }
  [[nodiscard]] const char* c_str() const { return text_->c_str(); }
  friend bool operator==(const PooledText& a, std::string_view b) { return *a.text_ == b; }

 private:
  const std::string* text_;
};

}  // namespace tarvel
