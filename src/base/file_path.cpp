// Taking paths apart into a root and elements, joining them and cleaning them.
#include "base/file_path.h"

#include <vector>

namespace pinmark {

namespace {

bool isSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// A path's parts: [0, rootNameEnd) is the root name (a drive "C:" or a network name
// "\\server", Windows only), then one root separator when hasRootDir, then the elements.
struct Layout {
  size_t rootNameEnd = 0;
  bool hasRootDir = false;
  size_t elementsBegin = 0;  // after the root and any separators following it
};

Layout layoutOf(std::string_view t) {
  Layout l;
  const size_t n = t.size();
#ifdef _WIN32
  if (n > 2 && isSeparator(t[0]) && t[1] == t[0] && !isSeparator(t[2])) {
    size_t end = 2;
    while (end < n && !isSeparator(t[end]))
      ++end;
    l.rootNameEnd = end;
  } else if (n > 1 && !isSeparator(t[0]) && static_cast<unsigned char>(t[0]) < 0x80 &&
             t[1] == ':') {
    l.rootNameEnd = 2;
  }
#endif
  size_t i = l.rootNameEnd;
  if (i < n && isSeparator(t[i])) {
    l.hasRootDir = true;
    while (i < n && isSeparator(t[i]))
      ++i;
  }
  l.elementsBegin = i;
  return l;
}

// One element: [begin, end) of the text.
struct Element {
  size_t begin;
  size_t end;
};

// The non-empty elements after the root; trailing is set when a separator ends the text
// after at least one element.
std::vector<Element> elementsOf(std::string_view t, const Layout& l, bool* trailing) {
  std::vector<Element> out;
  size_t i = l.elementsBegin;
  while (i < t.size()) {
    size_t end = i;
    while (end < t.size() && !isSeparator(t[end]))
      ++end;
    out.push_back({i, end});
    i = end;
    while (i < t.size() && isSeparator(t[i]))
      ++i;
  }
  if (trailing) *trailing = !out.empty() && isSeparator(t.back());
  return out;
}

// The root name with the platform's separators ("//server" becomes "\\server" on Windows).
std::string rootNameText(std::string_view t, const Layout& l) {
  std::string root(t.substr(0, l.rootNameEnd));
  for (char& c : root) {
    if (isSeparator(c)) c = kPathSeparator;
  }
  return root;
}

bool hasFileName(std::string_view t) {
  const Layout l = layoutOf(t);
  return l.elementsBegin < t.size() && !isSeparator(t.back());
}

// lexically_normal's rules on the parsed path: one separator between elements, "." dropped,
// "x/.." folded, ".." right after the root dropped, a trailing separator kept only after a
// name, and "." for an empty result.
std::string normalised(std::string_view t) {
  if (t.empty()) return {};
  const Layout l = layoutOf(t);
  bool trailing = false;
  const std::vector<Element> elements = elementsOf(t, l, &trailing);
  if (l.rootNameEnd == 0 && elements.empty()) {
    // Only separators: a root alone keeps its run of them ("//" stays "//").
    std::string out(t);
    for (char& c : out) {
      if (isSeparator(c)) c = kPathSeparator;
    }
    return out;
  }

  std::vector<std::string_view> kept;
  bool endsWithSeparator = false;  // only meaningful while kept is not empty
  auto visit = [&](std::string_view name) {
    if (name.empty() || name == ".") {
      if (!kept.empty()) endsWithSeparator = true;
      return;
    }
    if (name != "..") {
      kept.push_back(name);
      endsWithSeparator = false;
      return;
    }
    if (kept.empty()) {
      if (!l.hasRootDir) kept.push_back(name);  // nothing above the root
      endsWithSeparator = false;
      return;
    }
    if (kept.back() == "..") {
      kept.push_back(name);
      endsWithSeparator = false;
      return;
    }
    kept.pop_back();
    endsWithSeparator = !kept.empty();
  };
  for (const Element& e : elements)
    visit(t.substr(e.begin, e.end - e.begin));
  if (trailing) visit("");
  if (endsWithSeparator && kept.back() == "..") endsWithSeparator = false;

  std::string out = rootNameText(t, l);
  if (l.hasRootDir) out.push_back(kPathSeparator);
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out.push_back(kPathSeparator);
    out.append(kept[i]);
  }
  if (!kept.empty() && endsWithSeparator) out.push_back(kPathSeparator);
  if (out.empty()) out = ".";
  return out;
}

}  // namespace

bool FilePath::isAbsolute() const {
  const Layout l = layoutOf(text_);
#ifdef _WIN32
  return l.rootNameEnd > 0 && l.hasRootDir;
#else
  return l.hasRootDir;
#endif
}

FilePath FilePath::parent() const {
  const Layout l = layoutOf(text_);
  bool trailing = false;
  const std::vector<Element> elements = elementsOf(text_, l, &trailing);
  if (elements.empty()) return *this;  // only a root, or empty
  if (trailing) return FilePath(text_.substr(0, elements.back().end));
  if (elements.size() > 1) return FilePath(text_.substr(0, elements[elements.size() - 2].end));
  // One element: the root is left, with its one separator.
  if (l.hasRootDir) return FilePath(text_.substr(0, l.rootNameEnd + 1));
  return FilePath(text_.substr(0, l.rootNameEnd));
}

std::string FilePath::fileName() const {
  const Layout l = layoutOf(text_);
  if (l.elementsBegin >= text_.size() || isSeparator(text_.back())) return {};
  size_t begin = text_.size();
  while (begin > l.elementsBegin && !isSeparator(text_[begin - 1]))
    --begin;
  return text_.substr(begin);
}

std::string FilePath::extension() const {
  const std::string name = fileName();
  if (name == "." || name == "..") return {};
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot);
}

FilePath& FilePath::operator/=(std::string_view part) {
  const Layout p = layoutOf(part);
  const bool partAbsolute =
#ifdef _WIN32
      p.rootNameEnd > 0 && p.hasRootDir;
#else
      p.hasRootDir;
#endif
  if (partAbsolute || text_.empty()) {
    text_ = std::string(part);
    return *this;
  }
  const Layout l = layoutOf(text_);
  if (p.rootNameEnd > 0 && rootNameText(part, p) != rootNameText(text_, l)) {
    text_ = std::string(part);  // another drive
    return *this;
  }
  if (p.hasRootDir) {
    text_.resize(l.rootNameEnd);  // the drive stays, the rest goes
  } else if (hasFileName(text_) || (l.rootNameEnd > 2 && l.elementsBegin == text_.size())) {
    text_.push_back(kPathSeparator);  // after a name, or after a network name alone
  }
  text_.append(part.substr(p.rootNameEnd));
  return *this;
}

FilePath FilePath::operator/(std::string_view part) const {
  FilePath p = *this;
  p /= part;
  return p;
}

FilePath joinPath(const FilePath& base, std::initializer_list<std::string_view> parts) {
  FilePath p = base;
  for (std::string_view part : parts)
    p /= part;
  std::string text = normalised(p.utf8());
  // "dir/" cleans to "dir/": the trailing separator goes unless it is the root itself.
  const Layout l = layoutOf(text);
  if (text.size() > l.elementsBegin && isSeparator(text.back())) text.pop_back();
  if (text.empty()) text = ".";
  return FilePath(std::move(text));
}

}  // namespace pinmark
