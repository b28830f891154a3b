// The translator: replaces the texts of a window (its title, the texts of its controls, their
// tips and the headers of list columns and column groups) by their entries in a dictionary.
// The dictionary starts empty, so translating changes nothing until the host adds entries. A
// text matches an entry exactly, trailing blanks aside; texts without an entry stay as they
// are. Drop-list entries are left alone: their texts are what the user picks by.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "runtime/window/window.h"

namespace classlib {

class Translator {
 public:
  void init() {}
  // Forgets the dictionary.
  void kill();

  void add(std::string_view text, std::string_view translation);
  std::string translate(std::string_view text) const;
  // Translates every text of the window in place.
  void translate(rt::Window& window) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> dictionary_;
};

}  // namespace classlib
