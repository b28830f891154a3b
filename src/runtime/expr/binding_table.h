// Names bound to program variables, for the filters and expressions a procedure hands to a
// browse: bind("glo:ciausr", &GLO::CIAUSR). The value is read when the expression needs it,
// so a filter sees the variable as it is at that moment. Names are matched ignoring case;
// names bound here are variables, not columns. Names unknown here are asked of the parent.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "runtime/expr/resolver.h"
#include "runtime/text.h"

namespace rt::expr {

class BindingTable : public Resolver {
 public:
  explicit BindingTable(Resolver* parent = nullptr) : parent_(parent) {}

  void setParent(Resolver* parent) { parent_ = parent; }

  // A text variable of at most `width` characters; binding a name again replaces it.
  void bind(std::string_view name, TextBase* text, size_t width);
  template <size_t N>
  void bind(std::string_view name, Text<N>* text) {
    bind(name, text, N);
  }
  void bind(std::string_view name, double* number);
  void bind(std::string_view name, int32_t* number);
  void bind(std::string_view name, uint8_t* byte);
  // A computed value, read each time the name is used.
  void bind(std::string_view name, std::function<Value()> getter);
  void unbind(std::string_view name);
  void clear() { bindings_.clear(); }

  // Stores v in the variable bound to the name (texts are cut to their width, numbers converted
  // as the system converts them). False when the name is not bound here or is a computed value.
  bool assign(std::string_view name, const Value& v);

  std::optional<Value> value(std::string_view name) override;
  // Bound names are never columns; the parent answers for the rest.
  std::optional<std::string> sqlColumn(std::string_view name) override;

 private:
  struct TextVariable {
    TextBase* text;
    size_t width;
  };
  using Binding = std::variant<TextVariable, double*, int32_t*, uint8_t*, std::function<Value()>>;

  const Binding* find(std::string_view name) const;

  Resolver* parent_;
  std::map<std::string, Binding, std::less<>> bindings_;  // keys in capitals
};

}  // namespace rt::expr
