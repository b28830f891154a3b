// Fuzzes the expression language: any text is parsed as a filter and as an order; what parses
// is evaluated, tested and translated into SQL against names that stand for columns and
// variables of both kinds. Nothing may crash, leak or throw, whatever the text, and a parsed
// expression written back as text parses to the same tree.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/expr/expr.h"

namespace {

namespace ex = rt::expr;

// RQU:* are columns of the query (texts, and numbers for NRO_COTIZ); GLO:* are variables
// known by value only; anything else is unknown.
struct FuzzNames : ex::Resolver {
  std::optional<ex::Value> value(std::string_view name) override {
    if (name == "RQU:NRO_COTIZ") return ex::Value(3.0);
    if (name.starts_with("RQU:")) return ex::Value(" 12ab ");
    if (name == "GLO:NUMERO") return ex::Value(-0.5);
    if (name.starts_with("GLO:")) return ex::Value("C01   ");
    return std::nullopt;
  }
  std::optional<std::string> sqlColumn(std::string_view name) override {
    if (!name.starts_with("RQU:")) return std::nullopt;
    return "RQU." + std::string(name.substr(4));
  }
};

std::string literal(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzNames names;

  ex::Result<ex::Expr> filter = ex::parse(text);
  if (filter.ok()) {
    // The text written back parses to the same tree.
    const std::string written = ex::toText(*filter);
    ex::Result<ex::Expr> again = ex::parse(written);
    if (!again.ok() || ex::toText(*again) != written) __builtin_trap();
    (void)ex::evaluate(*filter, names);
    (void)ex::test(*filter, names);
    (void)ex::toSql(*filter, names, literal);
    const ex::SqlSplit split = ex::splitForSql(*filter, names, literal);
    for (const ex::Expr& part : split.perRow) (void)ex::test(part, names);
  } else {
    (void)filter.status().message();
  }

  ex::Result<ex::Order> order = ex::parseOrder(text);
  if (order.ok()) {
    (void)ex::toSqlOrder(*order, names, literal);
    ex::Result<std::vector<ex::Value>> key = ex::orderKey(*order, names);
    if (key.ok()) (void)ex::compareOrderKeys(*order, *key, *key);
  }
  return 0;
}
