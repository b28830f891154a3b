// WinGenRquAuto: the automatic requisition window ("Generación de Requisiciones Automáticas").
// The user gives the request date, the quotations wanted and the requester; "Aceptar" runs one
// generation (generation.h), reports its outcome, shows the process log when it has something
// in it, and closes the window.
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "keoserv/keoserv.h"
#include "pavrq/autoreq/autoreq.h"
#include "pavrq/autoreq/generation.h"
#include "pavrq/core/declared_frame.h"
#include "runtime/text.h"
#include "runtime/window/display.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The declaration: the window in window order, the requester's code field. -----

struct Vars {
  rt::Date& date;
  int16_t& quotations;
  rt::Text<20>& requester;
  gxdata::FUN_Table& FUN;
};
using Kind = core::SpecKind;

// Child 1: the employee lookup of TOBLIN.
constexpr int kRequesterLookup = 1;

const core::Declaration<Vars> kWinGenRquAuto{
    .identity = {.exportName = "PAVRQ:WINGENRQUAUTO",
                 .procedureName = "pavrq:WinGenRquAuto",
                 .title = "Generación de Requisiciones Automáticas",
                 .run = WinGenRquAuto},
    .controls =
        {
            {Kind::Entry, "?Glo:Fecha_Hoy", "Fecha :", "@d6.", "", "",
             [](Vars& v) { return rt::Binding::of(v.date); }, core::kRestricted},
            {Kind::Button, "?Button3", "...", "", "", "", {}, core::kRestricted},
            {Kind::Entry, "?LOC:COTIZACIONES", "Nro. Cotizaciones:", "@n1",
             "Número de Cotizaciones Requeridas", "",
             [](Vars& v) { return rt::Binding::of(v.quotations); }, core::kRestricted},
            {Kind::Entry, "?LOC:SOLICITANTE", "Solicitante :", "@s20", "Solicitante de la Compra",
             "", [](Vars& v) { return rt::Binding::of(v.requester); }, core::kRestricted},
            {Kind::Button, "?CallLookup", "...", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?OkButton", "Aceptar", "", "", "", {}, core::kRestricted},
            {Kind::Button, "?Close", "Cancelar", "", "", "", {}, core::kRestricted},
        },
    // The requester is an employee: a code without a row opens the employee lookup (any
    // category), which starts from the code typed.
    .codes = {{.field = "?LOC:SOLICITANTE",
               .button = "?CallLookup",
               .code = [](Vars& v) -> rt::TextBase& { return v.requester; },
               .table = [](Vars& v) -> db::Table& { return v.FUN; },
               .key = "FUNLLAVE",
               .putKey =
                   [](Vars& v) {
                     GLO::STRING = "";
                     v.FUN.IDFUNCIONARIO = v.requester;
                   },
               .copyBack = [](Vars& v) { v.requester = v.FUN.IDFUNCIONARIO; },
               .child = kRequesterLookup}},
    .children = {{kRequesterLookup, toblin::SLCFUNCATG}},
};
const core::Registration kRegistered(kWinGenRquAuto);

constexpr const char* kNoArticles = "NO Existen ARTICULOS - REVISE";

// ----- The procedure. -----

using classlib::Level;

// The window's own values, made before the frame that binds them.
struct WindowValues {
  int16_t quotations_ = 0;
  rt::Text<20> requester_;
};

class WinGenRquAutoWindow : private WindowValues,
                            public core::Declared<classlib::WindowManager, Vars> {
 public:
  WinGenRquAutoWindow()
      : Declared(kWinGenRquAuto, {GLO::FECHA_HOY, quotations_, requester_, gxdata::FUN()}) {
    calendar_ = checkedId(window_, "?Button3");
    ok_ = checkedId(window_, "?OkButton");
  }

  Level setup() override {
    GLO::FECHA_HOY = rt::today();
    quotations_ = 0;
    requester_ = "";
    window_.display();
    return Declared::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == calendar_) {
      window_.update();
      const rt::Control* field = window_.find("?Glo:Fecha_Hoy");
      GLO::FECHA_HOY = keoserv::O_CALENDAR(GLO::FECHA_HOY, field ? field->picture : "");
      window_.display();
      return Level::Benign;
    }
    if (control == ok_) {
      window_.update();
      generate();
      close(classlib::response::kCompleted);
      return Level::Benign;
    }
    return Declared::takeAccepted(control);
  }

 private:
  void generate() {
    if (!anyArticle()) {
      rt::message(kNoArticles);
      return;
    }
    autoreq::ProcessLog log;
    autoreq::generateRequisition({GLO::FECHA_HOY, quotations_, requester_.str()}, log);
  }

  // Whether the article table has any row at all, of any company.
  static bool anyArticle() {
    gxdata::ART_Table ART;
    const bool any = ART.set(ART.ARTLLAVE0).ok() && ART.next().ok();
    ART.endStatement();
    return any;
  }

  rt::ControlId calendar_ = rt::kNoControl, ok_ = rt::kNoControl;
};

}  // namespace

void WinGenRquAuto() {
  WinGenRquAutoWindow w;
  w.runProcedure();
}

}  // namespace pavrq
