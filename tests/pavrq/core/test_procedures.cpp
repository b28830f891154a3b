/*
 * Builds three small windows on the module's frame, so that tests can drive it through real
 * procedures. Each constructor adds the controls and then registers them with the frame, and
 * runProcedure does the rest. The window objects are gone when a procedure returns, so the browse
 * and the SQL window copy what the tests want to see into shared variables, which the two
 * functions at the end return by value.
 */
#include "test_procedures.h"

#include <memory>
#include <mutex>

#include "classlib/browse_list.h"
#include "classlib/form_manager.h"
#include "classlib/view.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "runtime/text.h"
#include "runtime/window/control.h"

namespace frametest {

namespace {

using classlib::Level;
using pavrq::core::Frame;
using rt::Binding;
using rt::Control;

// Guards seen and linked, so that a window writing them on one thread and a test reading them on
// another do not collide.
std::mutex seenMutex;
ListActions seen;
LinkedObjects linked;

const classlib::BrowseButtons kButtons{"?Insert", "?Change", "?Delete", ""};

class BrwVIA : public Frame<classlib::WindowManager> {
 public:
  BrwVIA() : Frame(kBrowseName, kBrowseTitle), VIA_(gxdata::VIA()), view_(VIA_) {
    window_.add(
        Control::listBox("?Browse:1", {rt::column("Código", "@s3", 6, "VIA:VIA"),
                                       rt::column("Descripción", "@s60", 40, "VIA:DESCRIPCION")}));
    window_.add(Control::button("?Insert", "&Insertar"));
    window_.add(Control::button("?Change", "&Cambiar"));
    window_.add(Control::button("?Delete", "&Borrar"));
    window_.add(Control::button("?Close", "Salir"));
    view_.addOrder(&VIA_.VIALLAVE);
    list_ = std::make_unique<classlib::BrowseList>(*this, "?Browse:1", view_);
    // The 1 is the number for which childProcedure answers the form.
    list_->setButtons(kButtons, 1);
    addComponent(*list_);
    addList(*list_, kButtons);
    setControls({"?Browse:1", "?Insert", "?Change", "?Delete", "?Close"});
  }

  std::function<void()> childProcedure(int number) override {
    if (number == 1) return TestFrmVIA;
    return {};
  }

  // The actions are copied before Frame::kill, while the list is still as the run left it. The
  // inner block releases the lock before the base class ends the window.
  Level kill() override {
    {
      std::lock_guard lock(seenMutex);
      seen = {list_->insertEnabled, list_->changeEnabled, list_->deleteEnabled, list_->popupMenu};
    }
    return Frame::kill();
  }

 private:
  // The order of these members matters: view_ is built from VIA_, and list_, which works on view_,
  // must be destroyed before it.
  gxdata::VIA_Table& VIA_;
  classlib::BrowseView view_;
  std::unique_ptr<classlib::BrowseList> list_;
};

class FrmVIA : public Frame<classlib::FormManager> {
 public:
  FrmVIA() : Frame(kFormName, kFormTitle, gxdata::VIA()) {
    auto& VIA = gxdata::VIA();
    window_.add(Control::prompt("?VIA:VIA:Prompt", "Código:"));
    // Only this field is required by design; the description becomes required through a setting
    // alone.
    window_.at(window_.add(Control::entry("?VIA:VIA", "@s3", Binding::of(VIA.VIA)))).required =
        true;
    window_.add(Control::prompt("?DescripcionPrompt", "Descripción:"));
    window_.add(Control::entry("?VIA:DESCRIPCION", "@s60", Binding::of(VIA.DESCRIPCION)));
    window_.add(Control::button("?OK", "Aceptar"));
    window_.add(Control::button("?Cancel", "Cancelar"));
    addField("?VIA:VIA", "VIA");
    addField("?VIA:DESCRIPCION", "VIA");
    setControls({"?VIA:VIA", "?VIA:DESCRIPCION", "?OK", "?Cancel"});
  }
};

class SqlVIA : public Frame<classlib::WindowManager> {
 public:
  SqlVIA(const std::string& statement, pavrq::core::SqlRule rule)
      : Frame(kSqlName, kSqlTitle), statement_(statement), rule_(rule) {
    run_ = window_.add(Control::button("?Consultar", "&Consultar"));
    window_.add(Control::displayText("?Estado", "", Binding::of(estado_), "@s20"));
    window_.add(Control::button("?Close", "Salir"));
    setControls({"?Consultar", "?Close"});
  }

  // The pointers are taken before Frame::setup runs, so they show what was linked by the time
  // setup was called.
  Level setup() override {
    std::lock_guard lock(seenMutex);
    linked = {errors, translator, toolbar, vcrRequest};
    return Frame::setup();
  }

  // When the statement is refused, sqlFailed decides under the rule. If it answers false, the
  // window closes as cancelled and Fatal is returned; if true, the path is the same as after a
  // success, and "Continúa" appears.
  Level takeAccepted(rt::ControlId control) override {
    if (control != run_) return Frame::takeAccepted(control);
    auto& VIA = gxdata::VIA();
    if (const db::Status st = VIA.sql(statement_.view()); !st.ok()) {
      if (!sqlFailed(statement_.view(), VIA.lastStatus(), rule_)) {
        close(classlib::response::kCancelled);
        return Level::Fatal;
      }
    }
    estado_ = "Continúa";
    window_.display();
    return Level::Notify;
  }

 private:
  gxdata::StatementText statement_;
  pavrq::core::SqlRule rule_;
  rt::Text<20> estado_;
  rt::ControlId run_ = rt::kNoControl;
};

}  // namespace

void TestBrwVIA() {
  BrwVIA browse;
  browse.runProcedure();
}

void TestFrmVIA() {
  FrmVIA form;
  form.runProcedure();
}

void TestSqlVIA(const std::string& statement, pavrq::core::SqlRule rule) {
  SqlVIA window(statement, rule);
  window.runProcedure();
}

LinkedObjects lastLinkedObjects() {
  std::lock_guard lock(seenMutex);
  return linked;
}

ListActions lastBrowseActions() {
  std::lock_guard lock(seenMutex);
  return seen;
}

}  // namespace frametest
