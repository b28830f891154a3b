// Reading the fields of a JSON object of the window protocol strictly: an unknown field, a
// missing one or one of the wrong type is an error, so a misspelt field in a script is an error
// instead of a silently different event. Shared by the event reader and the script reader.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/protocol/json_numbers.h"
#include "host/protocol/protocol.h"

namespace host {

// Reads the fields of one JSON object (an event, an expectation), remembering which were read
// so that the rest can be refused as unknown. The first problem found is kept in `error`.
class Fields {
 public:
  // `what` names the object in messages: "press event", "value expectation".
  Fields(const nlohmann::json& object, std::string what)
      : object_(object), what_(std::move(what)) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  bool has(const char* name) {
    known_.insert(name);
    return object_.contains(name);
  }

  // The field as it stands (arrays, objects); nullptr when it is not there.
  const nlohmann::json* raw(const char* name, bool required) {
    if (!has(name)) {
      missing(name, required);
      return nullptr;
    }
    return &object_[name];
  }

  std::optional<std::string> text(const char* name, bool required) {
    if (!has(name)) {
      missing(name, required);
      return std::nullopt;
    }
    const nlohmann::json& v = object_[name];
    if (!v.is_string()) {
      wrongType(name, "a text");
      return std::nullopt;
    }
    return v.get<std::string>();
  }

  // Whole numbers of a sensible size: rows, columns, keys and serials are all far below this.
  std::optional<int> integer(const char* name, bool required) {
    if (!has(name)) {
      missing(name, required);
      return std::nullopt;
    }
    const nlohmann::json& v = object_[name];
    const std::optional<int64_t> n = wholeNumber(v, -kLargest, kLargest);
    if (!n) {
      wrongType(name, "a whole number");
      return std::nullopt;
    }
    return static_cast<int>(*n);
  }

  std::optional<bool> flag(const char* name) {
    if (!has(name)) return std::nullopt;
    const nlohmann::json& v = object_[name];
    if (!v.is_boolean()) {
      wrongType(name, "true or false");
      return std::nullopt;
    }
    return v.get<bool>();
  }

  // A control by its handle (a number from the state) or by its use label.
  ControlRef control() {
    ControlRef ref;
    if (!has("control")) {
      fail(article() + what_ + " needs \"control\"");
      return ref;
    }
    const nlohmann::json& v = object_["control"];
    if (const std::optional<int64_t> id = wholeNumber(v, 1, kLargest)) {
      ref.id = static_cast<rt::ControlId>(*id);
    } else if (v.is_string() && !v.get<std::string>().empty()) {
      ref.use = v.get<std::string>();
    } else {
      wrongType("control", "a control's id or use label");
    }
    return ref;
  }

  // Refuses whatever field was not read.
  void refuseUnknown() {
    for (auto it = object_.begin(); ok() && it != object_.end(); ++it)
      if (!known_.count(it.key()))
        fail("unknown field \"" + it.key() + "\" in " + article() + what_);
  }

  void fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
  }
  void missing(const char* name, bool required) {
    if (required) fail(article() + what_ + " needs \"" + name + "\"");
  }
  void wrongType(const char* name, const char* what) {
    fail("\"" + std::string(name) + "\" of " + article() + what_ + " must be " + what);
  }

 private:
  std::string article() const {
    return std::string_view("aeiou").find(what_.empty() ? 'x' : what_[0]) == std::string_view::npos
               ? "a "
               : "an ";
  }

  static constexpr int64_t kLargest = 1'000'000'000;

  const nlohmann::json& object_;
  std::string what_;
  std::set<std::string> known_;
  std::string error_;
};

}  // namespace host
