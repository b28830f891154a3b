// Fuzzes the pictures: the input's first line is a picture, the rest a screen text. The picture
// is taken apart, the text formatted with it and read back through it into every kind of
// variable; nothing may crash, leak or throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/picture.h"
#include "runtime/text.h"

namespace {

// What the picture shows of a value it read reads again: to the same value for a number (a
// number too wide shows as "#"s, which read as nothing); a date or time may lose what its form
// does not show (the century, the seconds), but it still reads.
template <class T>
void readsAgain(T value, std::string_view picture, rt::PictureKind kind) {
  const std::string shown = rt::format(value, picture);
  if (shown.find('#') != std::string::npos) return;
  T again{};
  if (!rt::parse(shown, picture, again)) __builtin_trap();
  if (kind == rt::PictureKind::Number && again != value) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view picture = input.substr(0, newline);
  const std::string_view text =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  const rt::Picture taken = rt::readPicture(picture);
  (void)rt::format(text, picture);

  std::string asText;
  if (rt::parse(text, picture, asText)) (void)rt::format(asText, picture);
  rt::Text<20> shortText;
  (void)rt::parse(text, picture, shortText);
  int32_t day = 0;
  (void)rt::parse(text, picture, day);
  uint8_t byte = 0;
  (void)rt::parse(text, picture, byte);

  const bool readsBack = taken.kind == rt::PictureKind::Number ||
                         taken.kind == rt::PictureKind::Date || taken.kind == rt::PictureKind::Time;
  double number = 0;
  if (rt::parse(text, picture, number) && readsBack) readsAgain(number, picture, taken.kind);
  int64_t whole = 0;
  if (rt::parse(text, picture, whole) && readsBack) readsAgain(whole, picture, taken.kind);
  return 0;
}
