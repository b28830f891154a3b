/*
 * Keeps a map from capitalised names to typed pointers or getter functions, and reads or writes
 * the program's variables through it. The bind overloads fill the map, and find is the lookup that
 * value, sqlColumn and assign share. A name found here hides the same name in the parent; on a
 * miss, value and sqlColumn pass the question on, while assign does not. The table holds pointers
 * to the variables, so each variable must outlive its binding.
 */
#include "runtime/expr/binding_table.h"

#include <cmath>
#include <limits>

namespace rt::expr {

namespace {

template <class... F>
struct Visitor : F... {
  using F::operator()...;
};
template <class... F>
Visitor(F...) -> Visitor<F...>;

// Whole numbers stored in integer variables are cut toward zero and kept in range.
template <class Int>
Int toInteger(double n) {
  n = std::trunc(n);
  // Written as a negated >= so that NaN, which fails every comparison, also ends here. For
  // uint8_t, -3 and NaN give 0, 300 gives 255 and 12.9 gives 12. Both range checks must precede
  // the cast, which is undefined for a value outside the target type.
  if (!(n >= static_cast<double>(std::numeric_limits<Int>::min()))) {
    return std::numeric_limits<Int>::min();
  }
  if (n > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(n);
}

}  // namespace

// Binding an existing name replaces its entry even when the new variable has another type, since
// the variant is assigned as a whole.
void BindingTable::bind(std::string_view name, TextBase* text, size_t width) {
  bindings_.insert_or_assign(upper(name), TextVariable{text, width});
}
void BindingTable::bind(std::string_view name, double* number) {
  bindings_.insert_or_assign(upper(name), number);
}
void BindingTable::bind(std::string_view name, int32_t* number) {
  bindings_.insert_or_assign(upper(name), number);
}
void BindingTable::bind(std::string_view name, uint8_t* byte) {
  bindings_.insert_or_assign(upper(name), byte);
}
void BindingTable::bind(std::string_view name, std::function<Value()> getter) {
  bindings_.insert_or_assign(upper(name), std::move(getter));
}

void BindingTable::unbind(std::string_view name) {
  auto it = bindings_.find(upper(name));
  if (it != bindings_.end()) bindings_.erase(it);
}

const BindingTable::Binding* BindingTable::find(std::string_view name) const {
  // The parser hands names over in capitals; other callers may not.
  auto it = bindings_.find(name);
  // The name is tried as given first, so that one already in capitals costs no extra string; the
  // second search handles mixed case.
  if (it == bindings_.end()) it = bindings_.find(upper(name));
  return it == bindings_.end() ? nullptr : &it->second;
}

std::optional<Value> BindingTable::value(std::string_view name) {
  const Binding* b = find(name);
  if (!b) return parent_ ? parent_->value(name) : std::nullopt;
  // Pointers are followed and getters run on every call, so two uses of one name in an expression
  // can see different values if a getter's result changes.
  return std::visit(Visitor{
                        [](const TextVariable& t) { return Value(t.text->view()); },
                        [](double* n) { return Value(*n); },
                        [](int32_t* n) { return Value(static_cast<double>(*n)); },
                        [](uint8_t* n) { return Value(static_cast<double>(*n)); },
                        [](const std::function<Value()>& get) { return get(); },
                    },
                    *b);
}

std::optional<std::string> BindingTable::sqlColumn(std::string_view name) {
  // A bound name gives nullopt even when the parent has a column of that name, which keeps the SQL
  // side in line with value.
  if (find(name)) return std::nullopt;
  return parent_ ? parent_->sqlColumn(name) : std::nullopt;
}

bool BindingTable::assign(std::string_view name, const Value& v) {
  const Binding* b = find(name);
  if (!b) return false;
  return std::visit(Visitor{
                        [&](const TextVariable& t) {
                          t.text->assign(v.text(), t.width);
                          return true;
                        },
                        [&](double* n) {
                          *n = v.number();
                          return true;
                        },
                        [&](int32_t* n) {
                          *n = toInteger<int32_t>(v.number());
                          return true;
                        },
                        [&](uint8_t* n) {
                          *n = toInteger<uint8_t>(v.number());
                          return true;
                        },
                        [](const std::function<Value()>&) { return false; },
                    },
                    *b);
}

}  // namespace rt::expr
