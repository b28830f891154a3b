// The state half of the window protocol: a window, its controls and the session as JSON. The
// windows are written as text by state_text.cpp; the JSON trees here are read back from it.
#include <string>

#include "host/protocol/protocol.h"
#include "host/protocol/state_text.h"

namespace host {

namespace {

using nlohmann::json;

// Splits the text at each bar: "a|b" gives the lines "a" and "b", a text without a bar gives one
// line, and "a|" gives "a" and an empty line. The unsplit text goes out beside the lines.
json messageState(const rt::MessageBox& box) {
  json lines = json::array();
  size_t from = 0;
  for (;;) {
    const size_t bar = box.text.find('|', from);
    // When no bar is left, npos is passed as the length, which makes substr take the rest of the
    // text.
    lines.push_back(box.text.substr(from, bar == std::string::npos ? bar : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  json buttons = json::array();
  // The buttons go out in this fixed order, whichever of them the box has.
  for (rt::Button b : {rt::Button::Ok, rt::Button::Yes, rt::Button::No, rt::Button::Cancel,
                       rt::Button::Abort, rt::Button::Retry, rt::Button::Ignore})
    if (rt::has(box.buttons, b)) buttons.push_back(rt::buttonName(b));
  return {{"text", box.text},
          {"lines", std::move(lines)},
          {"caption", box.caption},
          {"icon", rt::iconName(box.icon)},
          {"buttons", std::move(buttons)},
          {"default", rt::buttonName(rt::defaultAnswer(box))}};
}

}  // namespace

// No serial and no image tokens are passed, so the tree has no "serial" key and an image control
// keeps its "text" unshortened.
json windowState(const rt::Window& w) {
  std::string text;
  appendWindowText(text, w);
  return json::parse(text);
}

// A message or stop that is absent leaves its key out here, while sessionText writes null for it.
json momentState(const rt::Moment& at) {
  json j = at.window ? windowState(*at.window) : json::object();
  if (at.box) j["message"] = messageState(*at.box);
  if (at.stop) j["stop"] = {{"text", *at.stop}};
  return j;
}

json sessionState(const SessionView& view) {
  return json::parse(sessionText(view));
}

std::string sessionText(const SessionView& view, std::string_view windows) {
  // Declared outside the block because `windows` may come to point into it and is read again near
  // the end.
  std::string written;
  if (windows.empty()) {
    written = "[";
    for (const SessionView::OpenWindow& o : view.windows) {
      // A size above 1 means that a window already follows the opening bracket, so a comma is due.
      if (written.size() > 1) written += ',';
      appendWindowText(written, *o.window, o.serial);
    }
    written += ']';
    windows = written;
  }
  json files = json::array();
  for (const OfferedFile& f : view.files)
    files.push_back({{"token", f.token}, {"name", f.name}, {"mime", f.mime}});
  // The keys in the order a JSON object keeps them, so that the text reads as it always did.
  std::string out;
  out.reserve(windows.size() + 256);
  out += "{\"busy\":";
  out += view.busy ? "true" : "false";
  out += ",\"clipboard\":";
  appendJsonString(out, view.clipboard);
  out += ",\"ended\":";
  out += view.ended ? "true" : "false";
  if (!view.failure.empty()) {
    out += ",\"failure\":";
    appendJsonString(out, view.failure);
  }
  out += ",\"files\":";
  out += wireText(files);
  out += ",\"message\":";
  out += view.message ? wireText(messageState(*view.message)) : "null";
  out += ",\"stop\":";
  out += view.stop ? wireText(json{{"text", *view.stop}}) : "null";
  out += ",\"version\":";
  out += std::to_string(view.version);
  out += ",\"waiting\":";
  out += std::to_string(view.waiting);
  out += ",\"windows\":";
  // Goes in unchanged, so a caller that passes `windows` must pass a complete JSON array.
  out += windows;
  out += '}';
  return out;
}

// Compact text on one line. Without the replace handler, dump would throw on a string that is not
// valid UTF-8.
std::string wireText(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string replyText(const Reply& reply) {
  std::string out = "{\"delivered\":";
  out += reply.delivered ? "true" : "false";
  if (!reply.error.empty()) {
    out += ",\"error\":";
    appendJsonString(out, reply.error);
  }
  out += ",\"state\":";
  // The state is already JSON text, so it is added without quotes or escaping.
  out += reply.state ? *reply.state : "null";
  out += ",\"timedOut\":";
  out += reply.timedOut ? "true" : "false";
  out += '}';
  return out;
}

}  // namespace host
