// A laid-out page: what is drawn on it, as a list of drawing operations in thousandths of an
// inch from the top left corner of the sheet. Page images (metafiles), PDF and PNG are all
// drawn from this one description, and its text dump is what the report tests compare.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::report {

struct Font {
  std::string typeface = "Arial";
  int size = 8;        // points
  uint32_t color = 0;  // 0xBBGGRR, as the application stores colours
  int weight = 400;    // 400 normal, 700 bold
  bool italic = false;
  bool operator==(const Font&) const = default;
};

enum class Align { Left, Right, Center };

enum class OpKind { Text, Line, Box, Image };

struct Op {
  OpKind kind = OpKind::Text;
  int x = 0, y = 0, width = 0, height = 0;  // a line runs from (x, y) to (x + width, y + height)
  std::string text;                         // Text: the text; Image: the image file (PNG)
  Font font;                                // Text
  Align align = Align::Left;                // Text, within its box
  int pen = 10;                             // Line, Box: the pen width
};

struct Page {
  int number = 0;  // from 1
  int width = 8500, height = 11000;
  std::vector<Op> ops;
};

// One line per page and per operation; texts quoted with \" \\ \n escapes. Stable: the
// report tests keep these dumps as their references.
std::string dump(const Page& page);
// The page of a dump; nullopt when the text is not one.
std::optional<Page> parseDump(std::string_view text);

}  // namespace rt::report
