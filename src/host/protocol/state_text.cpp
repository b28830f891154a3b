// The window state as JSON text, and its fingerprint, from one walk over the window: the walk
// says what is shown (keys and values) and a sink either writes it or hashes it.
#include "host/protocol/state_text.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "runtime/picture.h"
#include "runtime/window/control.h"

namespace host {

namespace {

// Writes JSON text. A comma goes before every key or value that follows another in its object
// or array.
class TextSink {
 public:
  explicit TextSink(std::string& out) : out_(out) {}
  void open(char bracket) {
    comma();
    out_ += bracket;
    follows_ = false;
  }
  void close(char bracket) {
    out_ += bracket;
    follows_ = true;
  }
  void key(std::string_view k) {
    comma();
    out_ += '"';
    out_ += k;  // keys are the protocol's own names: nothing to escape
    out_ += "\":";
    follows_ = false;
  }
  void text(std::string_view s) {
    comma();
    appendJsonString(out_, s);
    follows_ = true;
  }
  void integer(int64_t v) {
    comma();
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out_.append(buf, end);
    follows_ = true;
  }
  void real(double v) {
    comma();
    out_ += nlohmann::json(v).dump();  // the same digits a JSON tree would write
    follows_ = true;
  }
  void boolean(bool v) {
    comma();
    out_ += v ? "true" : "false";
    follows_ = true;
  }

 private:
  void comma() {
    if (follows_) out_ += ',';
  }
  std::string& out_;
  bool follows_ = false;
};

// Hashes what a TextSink would write: every key, value and bracket in order.
class HashSink {
 public:
  void open(char bracket) { mix(static_cast<uint64_t>(bracket)); }
  void close(char bracket) { mix(static_cast<uint64_t>(bracket) << 8); }
  void key(std::string_view k) { mix(std::hash<std::string_view>{}(k)); }
  void text(std::string_view s) {
    mix(std::hash<std::string_view>{}(s));
    mix(s.size());
  }
  void integer(int64_t v) { mix(static_cast<uint64_t>(v) ^ 0x1000); }
  void real(double v) {
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    mix(bits ^ 0x2000);
  }
  void boolean(bool v) { mix(v ? 0x3001 : 0x3000); }
  uint64_t value() const { return h_; }

 private:
  void mix(uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2); }
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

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

// A progress bar's position: the number its screen shows; 0 when it shows none.
double progressValue(const rt::Control& c) {
  double v = 0;
  if (!rt::parse(c.screen, c.picture, v)) v = 0;
  return v;
}

template <class Sink, class Ints>
void intArray(Sink& o, const Ints& values) {
  o.open('[');
  for (int v : values) o.integer(v);
  o.close(']');
}

template <class Sink>
void textArray(Sink& o, const std::vector<std::string>& values) {
  o.open('[');
  for (const std::string& v : values) o.text(v);
  o.close(']');
}

// Keys go out in the order a JSON object keeps them (sorted), so the text reads as the JSON
// library would write the same state.
template <class Sink>
void listState(Sink& o, const rt::ListModel& list) {
  o.open('{');
  o.key("columns");
  o.open('[');
  for (const rt::Column& c : list.columns) {
    o.open('{');
    o.key("field"), o.text(c.field);
    o.key("header"), o.text(c.header);
    o.key("headerOffset"), o.integer(c.headerOffset);
    o.key("justify"), o.text(justifyName(c.justify));
    o.key("picture"), o.text(c.picture);
    o.key("width"), o.integer(c.width);
    o.close('}');
  }
  o.close(']');
  o.key("groups");
  o.open('[');
  for (const rt::ColumnGroup& g : list.groups) {
    o.open('{');
    o.key("first"), o.integer(g.first);
    o.key("header"), o.text(g.header);
    o.key("last"), o.integer(g.last);
    o.close('}');
  }
  o.close(']');
  o.key("headerHeight"), o.integer(list.headerHeight);
  if (!list.icons.empty()) o.key("icons"), textArray(o, list.icons);
  // The popup menu: each entry is a key the list takes (sent as a key event on the list).
  if (!list.popup.empty()) {
    o.key("popup");
    o.open('[');
    for (const rt::PopupEntry& e : list.popup) {
      o.open('{');
      o.key("key"), o.integer(e.key);
      o.key("text"), o.text(e.text);
      o.close('}');
    }
    o.close(']');
  }
  o.key("rows");
  o.open('[');
  for (const rt::ListRow& r : list.rows) {
    o.open('{');
    o.key("cells"), textArray(o, r.cells);
    if (!r.icons.empty()) o.key("icons"), intArray(o, r.icons);
    o.key("id"), o.integer(r.id);
    o.close('}');
  }
  o.close(']');
  o.key("selected"), o.integer(list.selected);
  o.key("verticalScroll"), o.boolean(list.verticalScroll);
  o.close('}');
}

template <class Sink>
void controlState(Sink& o, const rt::Control& c, const ImageTokens* images, bool& complete) {
  using rt::ControlKind;
  const bool check = c.kind == ControlKind::Check, drop = c.kind == ControlKind::DropList,
             progress = c.kind == ControlKind::Progress;
  // The browser sees an image's file by its name and a token, never by its path.
  const bool imageByToken = images && c.kind == ControlKind::Image;
  o.open('{');
  if (!c.alertKeys.empty()) o.key("alertKeys"), intArray(o, c.alertKeys);
  if (check) o.key("checked"), o.boolean(c.checked());
  if (drop) o.key("editable"), o.boolean(c.editable);
  o.key("enabled"), o.boolean(c.enabled);
  if (drop) {
    o.key("entries");
    o.open('[');
    for (const rt::DropEntry& e : c.entries) {
      o.open('{');
      o.key("text"), o.text(e.text);
      o.key("value"), o.text(e.value);
      o.close('}');
    }
    o.close(']');
  }
  if (check) o.key("falseValue"), o.text(c.falseValue);
  if (progress) o.key("high"), o.integer(c.high);
  o.key("id"), o.integer(c.id);
  if (imageByToken && !c.text.empty()) {
    if (const std::optional<std::string> token = (*images)(c.text))
      o.key("image"), o.text(*token);
    else
      complete = false;
  }
  o.key("kind"), o.text(rt::controlKindName(c.kind));
  if (c.kind == ControlKind::List) o.key("list"), listState(o, c.list);
  if (progress) o.key("low"), o.integer(c.low);
  o.key("parent"), o.integer(c.parent);
  o.key("picture"), o.text(c.picture);
  if (progress) o.key("position"), o.real(progressValue(c));
  o.key("readOnly"), o.boolean(c.readOnly);
  o.key("rect");
  o.open('{');
  o.key("height"), o.integer(c.rect.height);
  o.key("width"), o.integer(c.rect.width);
  o.key("x"), o.integer(c.rect.x);
  o.key("y"), o.integer(c.rect.y);
  o.close('}');
  o.key("required"), o.boolean(c.required);
  if (c.kind == ControlKind::Sheet) o.key("selectedTab"), o.integer(c.selectedTab);
  if (imageByToken) {
    const size_t slash = c.text.find_last_of("/\\");
    o.key("text"), o.text(slash == std::string::npos ? c.text : c.text.substr(slash + 1));
  } else {
    o.key("text"), o.text(c.text);
  }
  o.key("tip"), o.text(c.tip);
  if (check) o.key("trueValue"), o.text(c.trueValue);
  o.key("use"), o.text(c.use);
  o.key("value"), o.text(c.screen);
  o.key("visible"), o.boolean(c.visible);
  o.close('}');
}

template <class Sink>
bool windowState(Sink& o, const rt::Window& w, int serial, const ImageTokens* images) {
  bool complete = true;
  o.open('{');
  o.key("alertKeys");
  o.open('[');
  // Keys 1..2047 cover every code the system gives a key or a click with its modifiers.
  for (int key = 1; key < 2048; ++key)
    if (w.alerted(key)) o.integer(key);
  o.close(']');
  o.key("controls");
  o.open('[');
  for (rt::ControlId id : w.controls()) controlState(o, w.at(id), images, complete);
  o.close(']');
  o.key("focus"), o.integer(w.focus());
  if (serial > 0) o.key("serial"), o.integer(serial);
  o.key("timer"), o.integer(w.timer());
  o.key("title"), o.text(w.title());
  o.close('}');
  return complete;
}

// Whether `s` can go into JSON as it stands: valid UTF-8 with no quote, backslash or control
// character.
bool plainText(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\' || c == 0x7f) return false;
      ++p;
      continue;
    }
    int more = 0;
    uint32_t cp = 0;
    if ((c & 0xe0) == 0xc0) {
      more = 1, cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      more = 2, cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      more = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[more] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
    p += more + 1;
  }
  return true;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  if (plainText(text)) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  // Escapes and replacements exactly as the JSON library writes them.
  out += nlohmann::json(std::string(text))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool appendWindowText(std::string& out, const rt::Window& window, int serial,
                      const ImageTokens* images) {
  TextSink sink(out);
  return windowState(sink, window, serial, images);
}

uint64_t windowFingerprint(const rt::Window& window) {
  HashSink sink;
  windowState(sink, window, 0, nullptr);
  return sink.value();
}

}  // namespace host
