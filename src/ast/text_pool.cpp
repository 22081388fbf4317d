// The pool of node texts.
#include "ast/text_pool.h"

#include <functional>
#include <unordered_set>

namespace tarvel {

namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Elements of an unordered_set stay where they are when it grows.
std::unordered_set<std::string, TextHash, std::equal_to<>>& pool() {
  static auto* texts = new std::unordered_set<std::string, TextHash, std::equal_to<>>();
  return *texts;
}

}  // namespace

const std::string& pooled_text(std::string_view text) {
  auto& texts = pool();
  if (auto found = texts.find(text); found != texts.end()) return *found;
  return *texts.emplace(text).first;
}

}  // namespace tarvel
