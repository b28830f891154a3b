/*
 * Checks a window's labels, reads the user's rights and stored settings, and applies them to
 * controls and lists. checkAccess fills the rights, their sum and the restriction flag that the
 * later steps read, so it has to run before them. applyListActions looks at which buttons are
 * hidden and therefore belongs after the steps that hide them. Requests and responses travel
 * through global variables, and the two replaceable handlers share one mutex.
 */
#include "pavrq/core/frame.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

#include "classlib/standard_messages.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "pavrq/core/module.h"
#include "runtime/window/display.h"
#include "runtime/window/keys.h"

namespace pavrq::core {
namespace {

// Guards both handlers below. They are copied under the lock and called after it is released, so a
// handler may replace itself without a deadlock.
std::mutex endMutex;
std::function<void()> endApplication = [] { std::exit(EXIT_FAILURE); };
LabelFault labelFault = [](const std::string& procedure, const std::vector<std::string>& labels) {
  for (const std::string& l : labels)
    std::cerr << "PAVRQ: " << procedure << " names the control " << l
              << ", which its window does not have; the procedure does not start\n";
};

// Character n (counted from 1) of a setting text, blank past its end. Positions count
// characters, not bytes: a caption before the flags may hold accented letters. A character of
// more than one byte answers its first byte, which is never a blank or a flag.
char at(const std::string& s, size_t n) {
  const std::string c = keoserv::chars(s, n, n);
  return c.empty() ? ' ' : c[0];
}

// Positions (from 1) in the table flags of the screen settings (LEERSFL).
constexpr size_t kSettingsApply = 19;    // '1': the fields' settings apply
constexpr size_t kSettingsByGroup = 20;  // '0' or blank: the blank group's settings for all
constexpr size_t kCloseAtOnce = 21;      // '1': the window closes as it opens
// Positions in a field's setting (LEERSFC): its caption, then one flag each.
constexpr size_t kCaptionLast = 20;
constexpr size_t kFieldDisabled = 21;
constexpr size_t kFieldOptional = 22;
constexpr size_t kFieldRequired = 23;
constexpr size_t kFieldHidden = 24;
constexpr size_t kFieldFixedOnChange = 25;
// Positions in the procedure's restriction flag (LEERSPR) and a control's code (LEERSCC).
constexpr size_t kRestrictionsOn = 1;
constexpr size_t kRestrictionKind = 1;  // '1': always; '2': under the change request
constexpr size_t kRestrictionHow = 2;   // 'D' or 'd': disabled instead of hidden

std::string clipped(std::string_view s) {
  return std::string(rt::clip(s));
}

// The prompt of a field: the control "?X:Prompt", else the prompt just before it.
rt::Control* promptOf(rt::Window& w, std::string_view use) {
  if (rt::Control* p = w.find(std::string(use) + ":Prompt")) return p;
  const rt::ControlId field = w.idOf(use);
  // Keeps the last control passed before the field. If that is not a prompt the answer is null, so
  // a neighbouring button or entry is never relabelled as a caption.
  rt::Control* before = nullptr;
  for (rt::ControlId id : w.controls()) {
    if (id == field) break;
    before = w.get(id);
  }
  return before && before->kind == rt::ControlKind::Prompt ? before : nullptr;
}

// The prompt follows its field, so no caption stays behind beside a hidden entry.
void setShown(rt::Window& w, std::string_view use, bool shown) {
  w.setVisible(use, shown);
  if (rt::Control* p = promptOf(w, use)) p->visible = shown;
}

void setUsable(rt::Window& w, std::string_view use, bool usable) {
  w.setEnabled(use, usable);
  if (rt::Control* p = promptOf(w, use)) p->enabled = usable;
}

}  // namespace

void setLabelFault(LabelFault fault) {
  std::lock_guard lock(endMutex);
  labelFault = std::move(fault);
}

// A label without a control is noted in missing_ and reported later by labelsHold, so one message
// can name several; the caller gets kNoControl meanwhile.
rt::ControlId FrameBase::checkedId(const rt::Window& w, std::string_view use) {
  const rt::ControlId id = w.idOf(use);
  if (id == rt::kNoControl) missing_.emplace_back(use);
  return id;
}

// Collects the missing labels from every source before reporting, so the fault handler is called
// once with the whole list. A label named by two sources appears twice in it. An empty handler is
// skipped, but the answer is still false.
bool FrameBase::labelsHold(const rt::Window& w) {
  std::vector<std::string> missing = missing_;
  for (const std::string& use : namedLabels())
    if (!w.find(use)) missing.push_back(use);
  for (const keoserv::FieldEntry& f : fieldList_)
    if (const std::string use = clipped(f.USO.view()); !w.find(use)) missing.push_back(use);
  for (const std::string& use : restrictable_)
    if (!w.find(use)) missing.push_back(use);
  // An empty button name means that the list has no such button, which is not a fault.
  for (const FrameList& l : lists_)
    for (const std::string* b : {&l.buttons.insert, &l.buttons.change, &l.buttons.remove})
      if (!b->empty() && !w.find(*b)) missing.push_back(*b);
  if (missing.empty()) return true;
  LabelFault fault;
  {
    std::lock_guard lock(endMutex);
    fault = labelFault;
  }
  if (fault) fault(name_, missing);
  return false;
}

void setEndApplication(std::function<void()> end) {
  std::lock_guard lock(endMutex);
  endApplication = std::move(end);
}

classlib::ErrorObject& frameErrors() {
  return errors();
}
classlib::Translator& frameTranslator() {
  return translator();
}
classlib::Toolbar& frameToolbar() {
  return toolbar();
}

// Moves the request into the manager and resets both globals, so the old request does not reach a
// later call and the response stays at none until one is set.
void takeRequest(classlib::WindowManager& m) {
  m.setRequest(gxdata::GLOBALREQUEST);
  m.vcrRequest = &gxdata::VCRREQUEST;
  gxdata::GLOBALREQUEST = gxdata::kNoRequest;
  gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
}

void setResponse(uint8_t response) {
  gxdata::GLOBALRESPONSE = response;
}

// The response is not reset here but by takeRequest, so the procedure is expected to take its
// request that way. An empty function throws when called.
uint8_t callWithRequest(const std::function<void()>& procedure, uint8_t request) {
  gxdata::GLOBALREQUEST = request;
  procedure();
  return gxdata::GLOBALRESPONSE;
}

// The order of calls matters: the prefix of the first field added selects the table flags that
// applyFieldSettings reads for the whole window.
void FrameBase::addField(std::string use, std::string tablePrefix) {
  keoserv::FieldEntry f;
  f.USO = use;
  f.PREFIJO = tablePrefix;
  fieldList_.push_back(f);
}

// Only the list's address is kept, so the list must outlive the frame's use of it.
void FrameBase::addList(classlib::BrowseList& list, classlib::BrowseButtons buttons) {
  lists_.push_back({&list, std::move(buttons)});
}

bool FrameBase::checkAccess() {
  KEO::PROCESO = name_;
  // The restrictions flag comes with the rights (one statement); the restrictions apply it.
  if (!keoserv::O_VERIFI(KEO::USUARIO.str(), KEO::APLICACION.str(), name_, &restrictionsFlag_))
    return false;
  // The rights are copied from the globals, so the later steps keep this window's answer even if
  // the globals change.
  add_ = KEO::A_ADI != 0;
  modify_ = KEO::A_MOD != 0;
  delete_ = KEO::A_BOR != 0;
  // The sum also counts A_VERONLY. With that alone at 1 the sum is 1 and the three buttons are
  // hidden; with a sum of 0 they stay and children open in view mode.
  rightsSum_ = static_cast<uint8_t>(KEO::A_ADI + KEO::A_MOD + KEO::A_BOR + KEO::A_VERONLY);
  return true;
}

void FrameBase::applyButtonRights(rt::Window& w) {
  // Without any right nothing is hidden: the child forms then open in view mode.
  if (rightsSum_ == 0) return;
  for (const FrameList& l : lists_) {
    if (!l.buttons.insert.empty() && !add_) w.hide(l.buttons.insert);
    if (!l.buttons.change.empty() && !modify_) w.hide(l.buttons.change);
    if (!l.buttons.remove.empty() && !delete_) w.hide(l.buttons.remove);
  }
}

// The table flags decide first: Fatal closes the window even when the settings themselves are
// switched off. After that each field is read under its own prefix.
classlib::Level FrameBase::applyFieldSettings(rt::Window& w, uint8_t request) {
  if (fieldList_.empty()) return classlib::Level::Benign;
  const std::string prefix = clipped(fieldList_.front().PREFIJO.view());
  const std::string flags = keoserv::LEERSFL(prefix, 0);
  if (at(flags, kCloseAtOnce) == '1') return classlib::Level::Fatal;
  if (at(flags, kSettingsApply) != '1') return classlib::Level::Benign;
  // Character 20 at 0 (or blank) applies the settings of the blank group to everybody.
  const std::string group =
      (at(flags, kSettingsByGroup) == '0' || at(flags, kSettingsByGroup) == ' ')
          ? ""
          : clipped(KEO::GRUPO.view());
  for (const keoserv::FieldEntry& f : fieldList_) {
    const std::string use = clipped(f.USO.view());
    const std::string setting = keoserv::LEERSFC(clipped(f.PREFIJO.view()), use, group);
    // Characters 1 to 20 are the caption; a blank one leaves the prompt's text as it is.
    const std::string caption = clipped(keoserv::chars(setting, 1, kCaptionLast));
    if (!caption.empty())
      if (rt::Control* p = promptOf(w, use)) p->text = caption;
    // Tested apart from the chain below, so a field can be fixed under the change request and also
    // required.
    if (request == classlib::request::kChange && at(setting, kFieldFixedOnChange) == '1')
      setUsable(w, use, false);
    // The first flag at '1' wins, in the order hidden, disabled, optional, required. With 22 and
    // 23 both at '1' the field ends up not required.
    if (at(setting, kFieldHidden) == '1')
      setShown(w, use, false);
    else if (at(setting, kFieldDisabled) == '1')
      setUsable(w, use, false);
    else if (at(setting, kFieldOptional) == '1')
      w.setRequired(use, false);
    else if (at(setting, kFieldRequired) == '1')
      w.setRequired(use, true);
  }
  return classlib::Level::Benign;
}

void FrameBase::applyRestrictions(rt::Window& w, uint8_t request) {
  // The list is rebuilt with every restrictable control even when restrictions are off, because
  // takeHotKey hands it to KEO045.
  controlList_.clear();
  const bool on = at(restrictionsFlag_, kRestrictionsOn) == '1';
  for (const std::string& use : restrictable_) {
    keoserv::ControlEntry c;
    c.USO = use;
    controlList_.push_back(c);
    if (!on) continue;
    const std::string code = keoserv::LEERSCC(KEO::APLICACION.str(), name_, use, KEO::GRUPO.str());
    const char first = at(code, kRestrictionKind), second = at(code, kRestrictionHow);
    // "1D" disables the control and "1" alone hides it. "2D" disables it under the change request
    // only, and "2" with a blank behind it does nothing.
    if (first == '1') {
      if (second == 'D' || second == 'd')
        w.disable(use);
      else
        w.hide(use);
    } else if (first == '2' && request == classlib::request::kChange && second != ' ') {
      w.disable(use);
    }
  }
}

void FrameBase::applyListActions(rt::Window& w) {
  // Whether any insert (change, delete) button of the window is hidden: then no list of the
  // window inserts (changes, deletes) — one hidden item-list button switches off both lists.
  bool insertHidden = false, changeHidden = false, deleteHidden = false;
  // A button with an empty name or without a control does not count as hidden.
  auto hidden = [&](const std::string& use) {
    const rt::Control* c = use.empty() ? nullptr : w.find(use);
    return c && !c->visible;
  };
  // A full pass over the lists comes first, since a button hidden in the last list also affects
  // the first one.
  for (const FrameList& l : lists_) {
    insertHidden = insertHidden || hidden(l.buttons.insert);
    changeHidden = changeHidden || hidden(l.buttons.change);
    deleteHidden = deleteHidden || hidden(l.buttons.remove);
  }
  for (const FrameList& l : lists_) {
    classlib::BrowseList& list = *l.list;
    // As in applyButtonRights, a sum of 0 leaves the actions enabled.
    if (rightsSum_ > 0) {
      if (!add_) list.insertEnabled = false;
      if (!modify_) list.changeEnabled = false;
      if (!delete_) list.deleteEnabled = false;
    }
    // One lost action removes the whole popup menu. The rights are tested here without the sum, so
    // a user whose sum is 0 loses the popup although the actions stay enabled.
    if (insertHidden || changeHidden || deleteHidden || !add_ || !modify_ || !delete_)
      list.popupMenu = false;
    if (insertHidden) list.insertEnabled = false;
    if (changeHidden) list.changeEnabled = false;
    if (deleteHidden) list.deleteEnabled = false;
  }
}

// Notify marks the two keys handled here; any other event answers Benign.
classlib::Level FrameBase::takeHotKey(const rt::Event& e) {
  if (e.kind != rt::EventKind::AlertKey) return classlib::Level::Benign;
  if (e.key == rt::kAltF11) {
    // "pavrq:FrmRQU" becomes "pavrq_FrmRQU" in the copy, while name_ keeps its colon.
    std::string copy = name_;
    for (char& c : copy)
      if (c == ':') c = '_';
    keoserv::O_TRAERTF(copy, KEO::APLICACION.str(), "PAVRQ", name_);
    return classlib::Level::Notify;
  }
  if (e.key == rt::kAltF12) {
    const rt::Button answer =
        rt::message("Define Seguridad en PAVRQ| para el Procedimiento :| ? " + name_,
                    "PAVRQ VERSION " + clipped(KEO::CNFOPCION.view()), rt::Icon::Information,
                    rt::Button::Yes | rt::Button::Cancel, rt::Button::Cancel);
    if (answer == rt::Button::Yes) {
      // This second check is for KEO045 and does not touch the rights stored in the frame, which
      // only checkAccess sets.
      KEO::PROCESO = name_;
      if (keoserv::O_VERIFI(KEO::USUARIO.str(), KEO::APLICACION.str(), "KEO045"))
        keoserv::KEO045(controlList_, fieldList_);
    }
    return classlib::Level::Notify;
  }
  return classlib::Level::Benign;
}

// Completes the rule for a sum of 0: the buttons stay visible, but whatever they request reaches
// the child as a view request.
uint8_t FrameBase::childRequest(uint8_t request) const {
  return rightsSum_ == 0 ? classlib::request::kView : request;
}

// Under ClipboardCopy the clipboard gets the bare statement, while the message puts the error code
// before it and the status text after it. The answer is that of stopMessage.
bool FrameBase::sqlFailed(std::string_view statement, const db::Status& status, SqlRule rule) {
  std::string text;
  if (rule == SqlRule::ClipboardCopy) {
    const std::string stmt = clipped(statement);
    rt::display().setClipboard(stmt);
    text = classlib::errorText(status.code()) + " " + stmt + " " + status.text();
  } else {
    text = status.text();
  }
  return stopMessage(text);
}

// True means the user goes on. After End the default handler exits the process, so false is
// answered only when a replaced handler returns or is empty.
bool stopMessage(std::string_view text) {
  if (rt::stop(text) != rt::StopAnswer::End) return true;
  std::function<void()> end;
  {
    std::lock_guard lock(endMutex);
    end = endApplication;
  }
  if (end) end();
  return false;
}

}  // namespace pavrq::core
