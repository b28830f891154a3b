/*
 * Reads a window's controls to tell whether a field is blank and to build the words that name it
 * to the user. refusedValueText relies on promptOf, which tries several sources in turn and uses
 * bare() to pass over labels made of punctuation alone.
 */
#include "classlib/form_fields.h"

#include "runtime/picture.h"
#include "runtime/text.h"

namespace classlib {

namespace {

// Strips the label at both ends: "  Bodega :" becomes "Bodega", and ":" becomes empty, which
// callers treat as no label.
std::string bare(std::string_view text) {
  std::string s(rt::clip(text));
  while (!s.empty() && (s.back() == ':' || s.back() == '?' || s.back() == ' ')) s.pop_back();
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first);
}

}  // namespace

bool holdsNothing(const rt::Control& control) {
  if (!control.isInput() || !control.binding.bound()) return false;
  const std::string value = control.binding.read("");
  if (!control.binding.numeric()) return rt::clip(value).empty();
  double number = 0;
  // A numeric value that does not parse counts as nothing, just as zero does.
  return !rt::parse(value, "", number) || number == 0;
}

std::string promptOf(const rt::Window& window, rt::ControlId id) {
  const rt::Control& field = window.at(id);
  if (const rt::Control* p = window.find(field.use + ":Prompt");
      p && p->kind == rt::ControlKind::Prompt && !bare(p->text).empty())
    return bare(p->text);
  if (field.kind != rt::ControlKind::Check) {
    // The prompt placed just before the field, with nothing the user types into between.
    const auto ids = window.controls();
    // Walks backwards from the field. The nearest prompt decides: if it is blank the search ends,
    // since an earlier one would belong to another field.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      if (*it >= id) continue;
      const rt::Control& c = window.at(*it);
      if (c.kind == rt::ControlKind::Prompt) {
        if (!bare(c.text).empty()) return bare(c.text);
        break;
      }
      if (c.isInput() || c.kind == rt::ControlKind::Button) break;
    }
  }
  if (!bare(field.text).empty()) return bare(field.text);
  return field.use.size() > 1 && field.use[0] == '?' ? field.use.substr(1) : field.use;
}

std::string refusedValueText(const rt::Window& window, rt::ControlId id, std::string_view screen,
                             std::string_view picture) {
  const std::string hint = rt::refusalHint(screen, picture);
  return "El valor del campo " + promptOf(window, id) + " no es válido" +
         (hint.empty() ? "" : ". " + hint);
}

}  // namespace classlib
