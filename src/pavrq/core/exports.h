// The module's exported procedures: the name a host calls ("PAVRQ:FRMRQU"), the procedure name
// that identifies it to the access rights ("pavrq:FrmRQU", spelled as each procedure spells it),
// its window title and the procedure itself (empty while it is not built yet).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace pavrq::core {

// A check is an export that takes texts and numbers and answers one (VALIDAASG answers 1 or 0).
// Its row declares it with checkOf<FUNCTION>(), which reads the parameter and answer types from
// the function itself:
//   {"PAVRQ:VALIDAASG", "", "", nullptr, checkOf<VALIDAASG>()},
// A parameter or answer of an arithmetic type is a number, anything made from a text is a text.
using CheckValue = std::variant<double, std::string>;
enum class CheckParam { Text, Number };

struct Check {
  std::vector<CheckParam> params;
  // Takes arguments of the declared kinds, as many as declared (the caller checks).
  CheckValue (*call)(const std::vector<CheckValue>& args) = nullptr;
  explicit operator bool() const { return call != nullptr; }
};

namespace check_detail {

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
constexpr CheckParam paramOf() {
  return std::is_arithmetic_v<Bare<T>> ? CheckParam::Number : CheckParam::Text;
}

template <class T>
Bare<T> argOf(const CheckValue& v) {
  if constexpr (std::is_arithmetic_v<Bare<T>>)
    return static_cast<Bare<T>>(std::get<double>(v));
  else
    return Bare<T>(std::get<std::string>(v));
}

template <class R>
CheckValue answerOf(R&& r) {
  if constexpr (std::is_arithmetic_v<Bare<R>>)
    return static_cast<double>(r);
  else
    return std::string(std::string_view(r));
}

template <auto F, class R, class... A, size_t... I>
CheckValue invoke(const std::vector<CheckValue>& args, std::index_sequence<I...>) {
  return answerOf(F(argOf<A>(args[I])...));
}

template <auto F, class R, class... A>
Check make(R (*)(A...)) {
  return Check{{paramOf<A>()...}, [](const std::vector<CheckValue>& args) {
                 return invoke<F, R, A...>(args, std::index_sequence_for<A...>{});
               }};
}

}  // namespace check_detail

template <auto F>
Check checkOf() {
  return check_detail::make<F>(F);
}

struct Export {
  std::string exportName;     // "PAVRQ:FRMRQU"
  std::string procedureName;  // "pavrq:FrmRQU"; empty for INIT, KILL and the two checks
  std::string title;          // "Registro de Requisición"
  void (*procedure)() = nullptr;
  Check check = {};  // for a check: its parameters and the call; empty for a window procedure
};

// Every export, in the module's order.
const std::vector<Export>& exports();
// The export name a name stands for: upper case, with "PAVRQ:" when it names no library
// ("FrmRQU" -> "PAVRQ:FRMRQU").
std::string exportKey(std::string_view name);
// The export of a name ("PAVRQ:FRMRQU", "FrmRQU", any case); nullptr when there is none.
const Export* findExport(std::string_view name);
// The procedure of an export by name; nullptr when there is none or it is not built yet.
void (*procedureOf(std::string_view name))();
// Runs an export's procedure under `request` (put in GLOBALREQUEST); false when it is not there.
bool runExport(std::string_view name, uint8_t request);

}  // namespace pavrq::core
