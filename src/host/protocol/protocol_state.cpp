// The state half of the window protocol: a window, its controls and the session as JSON.
#include <string>

#include "host/protocol/protocol.h"
#include "runtime/picture.h"
#include "runtime/window/control.h"

namespace host {

namespace {

using nlohmann::json;

std::string_view justifyName(rt::Justify j) {
  switch (j) {
    case rt::Justify::Left:
      return "left";
    case rt::Justify::Right:
      return "right";
    case rt::Justify::Center:
      return "center";
    case rt::Justify::Decimal:
      return "decimal";
  }
  return "left";
}

json listState(const rt::ListModel& list) {
  json columns = json::array();
  for (const rt::Column& c : list.columns)
    columns.push_back({{"header", c.header},
                       {"width", c.width},
                       {"justify", justifyName(c.justify)},
                       {"headerOffset", c.headerOffset},
                       {"picture", c.picture},
                       {"field", c.field}});
  json groups = json::array();
  for (const rt::ColumnGroup& g : list.groups)
    groups.push_back({{"header", g.header}, {"first", g.first}, {"last", g.last}});
  json rows = json::array();
  for (const rt::ListRow& r : list.rows) {
    nlohmann::json row = {{"id", r.id}, {"cells", r.cells}};
    if (!r.icons.empty()) row["icons"] = r.icons;
    rows.push_back(std::move(row));
  }
  json out = {{"columns", std::move(columns)},     {"groups", std::move(groups)},
              {"rows", std::move(rows)},           {"selected", list.selected},
              {"headerHeight", list.headerHeight}, {"verticalScroll", list.verticalScroll}};
  if (!list.icons.empty()) out["icons"] = list.icons;
  // The popup menu: each entry is a key the list takes (sent as a key event on the list).
  if (!list.popup.empty()) {
    json popup = json::array();
    for (const rt::PopupEntry& e : list.popup) popup.push_back({{"text", e.text}, {"key", e.key}});
    out["popup"] = std::move(popup);
  }
  return out;
}

// A progress bar's position: the number its screen shows; 0 when it shows none.
double progressValue(const rt::Control& c) {
  double v = 0;
  if (!rt::parse(c.screen, c.picture, v)) v = 0;
  return v;
}

json controlState(const rt::Control& c) {
  json j = {
      {"id", c.id},
      {"parent", c.parent},
      {"kind", rt::controlKindName(c.kind)},
      {"use", c.use},
      {"text", c.text},
      {"value", c.screen},
      {"visible", c.visible},
      {"enabled", c.enabled},
      {"required", c.required},
      {"readOnly", c.readOnly},
      {"tip", c.tip},
      {"picture", c.picture},
      {"rect",
       {{"x", c.rect.x}, {"y", c.rect.y}, {"width", c.rect.width}, {"height", c.rect.height}}}};
  switch (c.kind) {
    case rt::ControlKind::Check:
      j["trueValue"] = c.trueValue;
      j["falseValue"] = c.falseValue;
      j["checked"] = c.checked();
      break;
    case rt::ControlKind::DropList: {
      json entries = json::array();
      for (const rt::DropEntry& e : c.entries)
        entries.push_back({{"text", e.text}, {"value", e.value}});
      j["entries"] = std::move(entries);
      j["editable"] = c.editable;
      break;
    }
    case rt::ControlKind::Sheet:
      j["selectedTab"] = c.selectedTab;
      break;
    case rt::ControlKind::Progress:
      j["low"] = c.low;
      j["high"] = c.high;
      j["position"] = progressValue(c);
      break;
    case rt::ControlKind::List:
      j["list"] = listState(c.list);
      break;
    default:
      break;
  }
  if (!c.alertKeys.empty()) j["alertKeys"] = c.alertKeys;
  return j;
}

json messageState(const rt::MessageBox& box) {
  json lines = json::array();
  size_t from = 0;
  for (;;) {
    const size_t bar = box.text.find('|', from);
    lines.push_back(box.text.substr(from, bar == std::string::npos ? bar : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  json buttons = json::array();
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

json windowState(const rt::Window& w) {
  json controls = json::array();
  for (rt::ControlId id : w.controls()) controls.push_back(controlState(w.at(id)));
  json keys = json::array();
  // Keys 1..2047 cover every code the system gives a key or a click with its modifiers.
  for (int key = 1; key < 2048; ++key)
    if (w.alerted(key)) keys.push_back(key);
  return {{"title", w.title()},
          {"focus", w.focus()},
          {"timer", w.timer()},
          {"alertKeys", std::move(keys)},
          {"controls", std::move(controls)}};
}

json momentState(const rt::Moment& at) {
  json j = at.window ? windowState(*at.window) : json::object();
  if (at.box) j["message"] = messageState(*at.box);
  if (at.stop) j["stop"] = {{"text", *at.stop}};
  return j;
}

json sessionState(const SessionView& view) {
  json windows = json::array();
  for (const SessionView::OpenWindow& o : view.windows) {
    json w = windowState(*o.window);
    w["serial"] = o.serial;
    windows.push_back(std::move(w));
  }
  json files = json::array();
  for (const OfferedFile& f : view.files)
    files.push_back({{"token", f.token}, {"name", f.name}, {"mime", f.mime}});
  json j = {{"version", view.version},
            {"busy", view.busy},
            {"ended", view.ended},
            {"windows", std::move(windows)},
            {"waiting", view.waiting},
            {"message", view.message ? messageState(*view.message) : json(nullptr)},
            {"stop", view.stop ? json{{"text", *view.stop}} : json(nullptr)},
            {"clipboard", view.clipboard},
            {"files", std::move(files)}};
  if (!view.failure.empty()) j["failure"] = view.failure;
  return j;
}

std::string wireText(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json replyJson(Reply reply) {
  json j = json::object();
  j["delivered"] = reply.delivered;
  if (!reply.error.empty()) j["error"] = std::move(reply.error);
  j["timedOut"] = reply.timedOut;
  j["state"] = std::move(reply.state);
  return j;
}

}  // namespace host
