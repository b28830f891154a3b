/*
 * Moves values between a control's screen text and a variable of one of several types. Each
 * factory stores an untyped address together with a kind, and read and write switch on that kind
 * to cast the address back before calling format or parse. The variable is borrowed, so it must
 * stay in place for as long as the binding is used.
 */
#include "runtime/window/binding.h"

#include "runtime/picture.h"

namespace rt {

namespace {

template <typename T>
bool writeNumber(void* target, std::string_view text, std::string_view picture) {
  T value{};
  // Parsing goes into a local value, so a failure leaves the variable untouched.
  if (!parse(text, picture, value)) return false;
  *static_cast<T*>(target) = value;
  return true;
}

}  // namespace

// TextBase does not know its own limit, so the width is kept here for write: with width 4,
// "ABCDEF" is stored as "ABCD" and write still answers true.
Binding Binding::of(TextBase& text, size_t width) {
  Binding b;
  b.kind_ = Kind::Text;
  b.target_ = &text;
  b.width_ = width;
  return b;
}

Binding Binding::of(double& value) {
  Binding b;
  b.kind_ = Kind::Double;
  b.target_ = &value;
  return b;
}

Binding Binding::of(int32_t& value) {
  Binding b;
  b.kind_ = Kind::Int32;
  b.target_ = &value;
  return b;
}

Binding Binding::of(int16_t& value) {
  Binding b;
  b.kind_ = Kind::Int16;
  b.target_ = &value;
  return b;
}

Binding Binding::of(uint8_t& value) {
  Binding b;
  b.kind_ = Kind::UInt8;
  b.target_ = &value;
  return b;
}

Binding Binding::custom(Custom custom) {
  Binding b;
  b.kind_ = Kind::Custom;
  // Copies of the binding share this one constant pair of functions.
  b.custom_ = std::make_shared<const Custom>(std::move(custom));
  return b;
}

bool Binding::numeric() const {
  return kind_ == Kind::Double || kind_ == Kind::Int32 || kind_ == Kind::Int16 ||
         kind_ == Kind::UInt8;
}

std::string Binding::read(std::string_view picture) const {
  switch (kind_) {
    case Kind::None:
      return "";
    case Kind::Text:
      return format(static_cast<const TextBase*>(target_)->view(), picture);
    case Kind::Double:
      return format(*static_cast<const double*>(target_), picture);
    case Kind::Int32:
      return format(*static_cast<const int32_t*>(target_), picture);
    case Kind::Int16:
      return format(*static_cast<const int16_t*>(target_), picture);
    case Kind::UInt8:
      return format(*static_cast<const uint8_t*>(target_), picture);
    case Kind::Custom:
      return custom_->read ? custom_->read(picture) : "";
  }
  return "";
}

bool Binding::write(std::string_view text, std::string_view picture) const {
  switch (kind_) {
    case Kind::None:
      return true;
    case Kind::Text: {
      std::string value;
      if (!parse(text, picture, value)) return false;
      static_cast<TextBase*>(target_)->assign(value, width_);
      return true;
    }
    case Kind::Double:
      return writeNumber<double>(target_, text, picture);
    case Kind::Int32:
      return writeNumber<int32_t>(target_, text, picture);
    case Kind::Int16:
      return writeNumber<int16_t>(target_, text, picture);
    case Kind::UInt8:
      return writeNumber<uint8_t>(target_, text, picture);
    case Kind::Custom:
      // Without a write function the text is accepted and dropped, as with an unbound binding.
      return custom_->write ? custom_->write(text, picture) : true;
  }
  return false;
}

}  // namespace rt
