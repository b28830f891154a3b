/*
 * Writes a laid-out page as plain text and reads it back. dump() gives one line for the page and
 * one for each operation; parseDump() reads the same fields in the same order, so the two have to
 * change together. Fields that a kind does not write, such as the pen of a text, come back with
 * their defaults.
 */
#include "runtime/report/page.h"

#include <sstream>

namespace rt::report {

namespace {

// A line break inside the text becomes \n so that each operation stays on one line; quotes and
// backslashes get a backslash, so the first bare quote ends the text.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + '"';
}

// Reads a quoted text at `in`'s position after skipping blanks.
bool readQuoted(std::istream& in, std::string& out) {
  out.clear();
  in >> std::ws;
  if (in.get() != '"') return false;
  // Kept as int so that EOF stays distinct from every character.
  for (int c = in.get(); c != EOF; c = in.get()) {
    if (c == '"') return true;
    // After a backslash, n means a line break and any other character stands for itself, which
    // covers both \" and \\.
    if (c == '\\') {
      const int e = in.get();
      if (e == 'n')
        out += '\n';
      else if (e != EOF)
        out += static_cast<char>(e);
      else
        return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  // The input ended before the closing quote.
  return false;
}

const char* alignName(Align a) {
  switch (a) {
    case Align::Right:
      return "right";
    case Align::Center:
      return "center";
    case Align::Left:
      break;
  }
  return "left";
}

// An unknown word reads as left and does not make the dump invalid.
Align alignOf(std::string_view s) {
  if (s == "right") return Align::Right;
  if (s == "center") return Align::Center;
  return Align::Left;
}

}  // namespace

std::string dump(const Page& page) {
  std::ostringstream out;
  out << "page " << page.number << ' ' << page.width << 'x' << page.height << '\n';
  for (const Op& op : page.ops) {
    switch (op.kind) {
      case OpKind::Text:
        out << "  text " << op.x << ' ' << op.y << ' ' << op.width << ' ' << op.height << ' '
            << alignName(op.align) << ' ' << quoted(op.font.typeface) << ' ' << op.font.size << ' '
            << op.font.weight << ' ' << (op.font.italic ? 1 : 0) << ' ' << op.font.color << ' '
            << quoted(op.text) << '\n';
        break;
      case OpKind::Line:
      case OpKind::Box:
        out << (op.kind == OpKind::Line ? "  line " : "  box ") << op.x << ' ' << op.y << ' '
            << op.width << ' ' << op.height << ' ' << op.pen << '\n';
        break;
      case OpKind::Image:
        out << "  image " << op.x << ' ' << op.y << ' ' << op.width << ' ' << op.height << ' '
            << quoted(op.text) << '\n';
        break;
    }
  }
  return out.str();
}

std::optional<Page> parseDump(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string word;
  Page page;
  char by = 0;
  // In "page 3 8500x11000" the width stops at the x, which goes into `by` and is checked after the
  // height.
  if (!(in >> word) || word != "page" || !(in >> page.number >> page.width >> by >> page.height) ||
      by != 'x')
    return std::nullopt;
  // Reading goes word by word and treats line breaks as blanks; the loop ends when no word is
  // left. An unknown word or a missing field rejects the whole page, not just that operation.
  while (in >> word) {
    Op op;
    if (word == "text") {
      std::string align;
      int italic = 0;
      op.kind = OpKind::Text;
      if (!(in >> op.x >> op.y >> op.width >> op.height >> align)) return std::nullopt;
      op.align = alignOf(align);
      // The typeface is quoted because names such as Times New Roman contain blanks.
      if (!readQuoted(in, op.font.typeface)) return std::nullopt;
      if (!(in >> op.font.size >> op.font.weight >> italic >> op.font.color)) return std::nullopt;
      op.font.italic = italic != 0;
      if (!readQuoted(in, op.text)) return std::nullopt;
    } else if (word == "line" || word == "box") {
      op.kind = word == "line" ? OpKind::Line : OpKind::Box;
      if (!(in >> op.x >> op.y >> op.width >> op.height >> op.pen)) return std::nullopt;
    } else if (word == "image") {
      op.kind = OpKind::Image;
      if (!(in >> op.x >> op.y >> op.width >> op.height) || !readQuoted(in, op.text))
        return std::nullopt;
    } else {
      return std::nullopt;
    }
    page.ops.push_back(std::move(op));
  }
  return page;
}

}  // namespace rt::report
