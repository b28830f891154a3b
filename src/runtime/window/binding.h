// A control's link to the variable it shows: a pointer, the kind of variable and, for texts, the
// width to assign with. The control keeps its own screen text; the binding moves values between
// that text and the variable, through the control's picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace rt {

class Binding {
 public:
  enum class Kind { None, Text, Double, Int32, Int16, UInt8, Custom };

  // For variables that are none of the kinds above (a computed value, a field reached through
  // an index): read formats the value by the picture, write parses the text and answers false
  // when it does not parse.
  struct Custom {
    std::function<std::string(std::string_view picture)> read;
    std::function<bool(std::string_view text, std::string_view picture)> write;
  };

  Binding() = default;
  static Binding of(TextBase& text, size_t width);
  template <size_t N>
  static Binding of(Text<N>& text) {
    return of(text, N);
  }
  static Binding of(double& value);
  // Also rt::Date and rt::Time (day numbers and hundredths): the picture says which.
  static Binding of(int32_t& value);
  static Binding of(int16_t& value);
  static Binding of(uint8_t& value);
  static Binding custom(Custom custom);

  Kind kind() const { return kind_; }
  bool bound() const { return kind_ != Kind::None; }
  bool numeric() const;
  const void* target() const { return target_; }
  size_t width() const { return width_; }

  // The variable's value as the screen shows it: formatted by the picture, or plainly when the
  // picture is empty (numbers without trailing zeros). An unbound binding reads "".
  std::string read(std::string_view picture) const;
  // Parses the screen text by the picture into the variable. Answers false, leaving the
  // variable as it was, when the text is not valid for the picture. A blank text is 0 for a
  // number. An unbound binding accepts anything and stores nothing.
  bool write(std::string_view text, std::string_view picture) const;

 private:
  Kind kind_ = Kind::None;
  void* target_ = nullptr;
  size_t width_ = 0;
  std::shared_ptr<const Custom> custom_;
};

}  // namespace rt
