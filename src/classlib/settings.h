// The settings object: one INI file ("PAVRQ.INI" unless another path is given), read when the
// object is made and written at every put(). Report previews keep their window position and
// size here as plain entries (section = the procedure, keys "X", "Y", "Width", "Height").
//
// A put() reads the file again, changes the one entry and writes the whole text to a
// temporary file in the same folder that then replaces the original, so a reader never sees
// half a file and a change made meanwhile by another process is kept. The module keeps one
// object for the process, so access is guarded.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "classlib/ini_text.h"
#include "db/status.h"

namespace classlib {

class Settings {
 public:
  explicit Settings(std::string path = "PAVRQ.INI");
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  const std::string& path() const { return path_; }
  // Reads the file again. A file that does not exist is an empty settings file, not an error.
  db::Status load();
  // What the last load found wrong (ok when the file was read or does not exist).
  db::Status loadStatus() const;

  std::string get(std::string_view section, std::string_view key,
                  std::string_view defaultValue = "") const;
  // The entry as a whole number; the default when missing or not a number.
  int64_t getNumber(std::string_view section, std::string_view key, int64_t defaultValue) const;
  // Sets the entry and writes the file. BadRequest for a section or key that cannot be
  // written (see IniText::put); the file's error when it cannot be written.
  db::Status put(std::string_view section, std::string_view key, std::string_view value);
  db::Status putNumber(std::string_view section, std::string_view key, int64_t value);

 private:
  db::Status readFile(IniText& out) const;
  db::Status writeFile(const IniText& text) const;

  std::string path_;
  mutable std::mutex mutex_;
  IniText text_;
  db::Status loadStatus_;
};

}  // namespace classlib
