/*
 * Looks up window texts in a dictionary guarded by a mutex and writes the translations back into
 * the window. Each lookup takes the lock by itself.
 */
#include "classlib/translator.h"

#include "runtime/text.h"

namespace classlib {

void Translator::kill() {
  std::lock_guard<std::mutex> lock(mutex_);
  dictionary_.clear();
}

void Translator::add(std::string_view text, std::string_view translation) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Keys are stored clipped, as translate() looks them up; adding a text again replaces its
  // translation.
  dictionary_[std::string(rt::clip(text))] = std::string(translation);
}

std::string Translator::translate(std::string_view text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = dictionary_.find(rt::clip(text));
  return it == dictionary_.end() ? std::string(text) : it->second;
}

// Translating a window twice looks up the translated texts, which change again if they are entries
// too.
void Translator::translate(rt::Window& window) const {
  {
    // The lock must end with this block: translate() below takes the same mutex, which is not
    // recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    if (dictionary_.empty()) return;
  }
  window.setTitle(translate(window.title()));
  for (const rt::ControlId id : window.controls()) {
    rt::Control& c = window.at(id);
    if (!c.text.empty() && c.kind != rt::ControlKind::Image) c.text = translate(c.text);
    if (!c.tip.empty()) c.tip = translate(c.tip);
    for (rt::Column& col : c.list.columns) col.header = translate(col.header);
    for (rt::ColumnGroup& g : c.list.groups) g.header = translate(g.header);
    // A fixed text shows its text: show the translation.
    if (c.kind == rt::ControlKind::String && !c.binding.bound()) c.screen = c.text;
  }
}

}  // namespace classlib
