// The frame every window procedure shares: the start (procedure name on the error object, the
// request, the access check and the rights, the controls that give up, the record prepared for
// the request, the hot keys, the rights on the list buttons, the field settings, the control
// restrictions, the list actions), the hot keys Alt+F11 and Alt+F12, child calls with the view
// rule, the end, and the two rules for an SQL statement the database refuses.
//
// A procedure is a subclass of Frame<Manager> (Manager: the class library's window, form or
// process manager): it builds its window in its constructor, states its procedure name, its
// control list and (forms) its field list, registers its lists, and overrides setup() for its
// own start and childProcedure() for the procedures its controls run. Everything else is here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/error_object.h"
#include "classlib/level.h"
#include "classlib/toolbar.h"
#include "classlib/translator.h"
#include "classlib/window_manager.h"
#include "db/status.h"
#include "keoserv/frame_lists.h"
#include "runtime/window/window.h"

namespace pavrq::core {

enum class SqlRule {
  ClipboardCopy,  // the statement goes on the clipboard; the stop message shows it
  Plain,          // the stop message is the table's error text
};

// What the user answered to a stop message ending the application: the host decides what
// ending means (the default ends the process).
void setEndApplication(std::function<void()> end);

// The runtime's stop message: shows `text` and lets the user go on or end the application.
// Answers false when the user chose to end it (the application has then been ended).
bool stopMessage(std::string_view text);

// A window that lacks controls its procedure names does not start: the frame hands the labels
// to this (the default writes them to the error output; tests make it a failure).
using LabelFault =
    std::function<void(const std::string& procedureName, const std::vector<std::string>& labels)>;
void setLabelFault(LabelFault fault);

// The parts of the frame that do not depend on the kind of manager.
class FrameBase {
 public:
  explicit FrameBase(std::string procedureName) : name_(std::move(procedureName)) {}
  virtual ~FrameBase() = default;

  const std::string& procedureName() const { return name_; }
  // KEO:A_ADI + KEO:A_MOD + KEO:A_BOR + KEO:A_VERONLY right after the access check.
  uint8_t rightsSum() const { return rightsSum_; }
  bool mayAdd() const { return add_; }
  bool mayModify() const { return modify_; }
  bool mayDelete() const { return delete_; }

  // The controls that can be restricted, in window order.
  void setControls(std::vector<std::string> uses) { restrictable_ = std::move(uses); }
  // A data-entry field with screen settings (forms), in window order.
  void addField(std::string use, std::string tablePrefix);
  // A list whose buttons and actions follow the user's rights (browses).
  void addList(classlib::BrowseList& list, classlib::BrowseButtons buttons);

  const std::vector<keoserv::ControlEntry>& controlList() const { return controlList_; }
  const std::vector<keoserv::FieldEntry>& fieldList() const { return fieldList_; }

  // The control of `use`; a label the window does not have is noted, and the frame then
  // refuses to start (see setLabelFault).
  rt::ControlId checkedId(const rt::Window& w, std::string_view use);

  // A statement the database refused, under one of the two rules: shows the stop message;
  // answers false when the user chose to end the application.
  bool sqlFailed(std::string_view statement, const db::Status& status, SqlRule rule);

 protected:
  bool checkAccess();
  void applyButtonRights(rt::Window& w);
  // Answers Fatal when the table flags close the window at once.
  classlib::Level applyFieldSettings(rt::Window& w, uint8_t request);
  void applyRestrictions(rt::Window& w, uint8_t request);
  void applyListActions(rt::Window& w);
  // Alt+F11 and Alt+F12; Notify when the key was one of them.
  classlib::Level takeHotKey(const rt::Event& e);
  // The request a child procedure runs with: view when the user holds none of the rights.
  uint8_t childRequest(uint8_t request) const;
  // The labels named and not found so far, and those a declaration names that `w` lacks; true
  // when there were none. Otherwise the fault is told and the start refused.
  bool labelsHold(const rt::Window& w);
  // The labels the procedure names besides those noted by checkedId (a declaration's).
  virtual std::vector<std::string> namedLabels() const { return {}; }

 private:
  struct FrameList {
    classlib::BrowseList* list;
    classlib::BrowseButtons buttons;
  };
  std::string name_;
  uint8_t rightsSum_ = 0;
  bool add_ = false, modify_ = false, delete_ = false;
  std::string restrictionsFlag_;  // LEERSPR's answer, read with the rights
  std::vector<std::string> restrictable_;
  std::vector<keoserv::ControlEntry> controlList_;
  std::vector<keoserv::FieldEntry> fieldList_;
  std::vector<FrameList> lists_;
  std::vector<std::string> missing_;
};

// The errors object of the module, for the template below.
classlib::ErrorObject& frameErrors();
classlib::Translator& frameTranslator();
classlib::Toolbar& frameToolbar();
void takeRequest(classlib::WindowManager& m);
void setResponse(uint8_t response);

template <class Manager>
class Frame : public Manager, public FrameBase {
 public:
  template <class... Args>
  explicit Frame(std::string procedureName, Args&&... args)
      : Manager(std::forward<Args>(args)...), FrameBase(std::move(procedureName)) {}

  // The procedure's own start, after the frame's steps and before the list actions.
  virtual classlib::Level setup() { return classlib::Level::Benign; }
  // The declared part of the start (titles, list orders and ranges), just before setup().
  virtual classlib::Level beforeSetup() { return classlib::Level::Benign; }
  // The procedure child `number` runs; an empty function for a number the window has not.
  virtual std::function<void()> childProcedure(int number) {
    (void)number;
    return {};
  }

  // Runs the window and answers the response, which the exported procedure leaves in
  // GLOBALRESPONSE.
  uint8_t runProcedure() {
    const uint8_t r = this->run();
    setResponse(r);
    return r;
  }

  classlib::Level init() override {
    using classlib::Level;
    // A child runs inside its caller: the caller's name comes back when the child ends.
    callerName_ = frameErrors().procedureName();
    frameErrors().setProcedureName(procedureName());
    // Links VCRREQUEST and clears the request variables; the module objects follow.
    takeRequest(*this);
    this->errors = &frameErrors();
    this->toolbar = &frameToolbar();
    this->translator = &frameTranslator();
    if (!labelsHold(this->window())) return Level::Fatal;
    if (!checkAccess()) return Level::Fatal;
    if (this->cancelControl() == rt::kNoControl) {
      rt::ControlId c = this->window().idOf("?Cancel");
      if (c == rt::kNoControl) c = this->window().idOf("?Close");
      this->setCancelControl(c);
    }
    if (const Level l = Manager::init(); l != Level::Benign) return l;
    this->window().alert(rt::kAltF12);
    applyButtonRights(this->window());
    if (applyFieldSettings(this->window(), this->request()) == Level::Fatal) {
      this->close(classlib::response::kCancelled);
      return Level::Notify;
    }
    applyRestrictions(this->window(), this->request());
    this->window().alert(rt::kAltF11);
    if (const Level l = beforeSetup(); l != Level::Benign) return l;
    if (const Level l = setup(); l != Level::Benign) return l;
    applyListActions(this->window());
    return Level::Benign;
  }

  classlib::Level takeWindowEvent(const rt::Event& e) override {
    if (takeHotKey(e) == classlib::Level::Notify) return classlib::Level::Notify;
    return Manager::takeWindowEvent(e);
  }

  bool refusesChildCalls() const override {
    return this->request() == classlib::request::kView || Manager::refusesChildCalls();
  }

  uint8_t callChild(int number, uint8_t request) override;

  classlib::Level kill() override {
    const classlib::Level l = Manager::kill();
    if (callerName_.empty())
      frameErrors().clearProcedureName();
    else
      frameErrors().setProcedureName(callerName_);
    return l;
  }

 private:
  std::string callerName_;
};

// Runs a procedure with a request and answers its response (the child-call protocol).
uint8_t callWithRequest(const std::function<void()>& procedure, uint8_t request);

template <class Manager>
uint8_t Frame<Manager>::callChild(int number, uint8_t request) {
  std::function<void()> p = childProcedure(number);
  if (!p) return classlib::response::kCancelled;
  return callWithRequest(p, childRequest(request));
}

}  // namespace pavrq::core
