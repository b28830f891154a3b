// FrmRQUI: the requisition item form ("Registro de Items de Requisición"). It enters, changes,
// shows and deletes one RQUI row of the requisition in the RQU buffer, for the item list of the
// requisition browse. A requisition of kind "A" (fixed asset) asks for machines (MAQ), any
// other kind for articles (ART). Every code typed is checked against its table, with a lookup
// when it has no row; the ten cost-allocation dimensions are the ItemDimensions unit's.
//
// A new item is numbered after the highest item number of the requisition, not after the count
// of its items: once an item other than the last has been deleted the count would repeat a
// number the requisition still holds.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <string>

#include "brix/brix.h"
#include "classlib/form_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/frame.h"
#include "pavrq/core/window_spec.h"
#include "pavrq/requisitions/item_dimensions.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "siblings/nudaro.h"
#include "siblings/pavent.h"
#include "siblings/pavora.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The window, in window order. -----

constexpr const char* kProcedureName = "pavrq:FrmRQUI";
constexpr const char* kTitle = "Registro de Items de Requisición";
constexpr const char* kInsertTitle = "Insertando Items de Requisición";
constexpr const char* kChangeTitle = "Cambiando Items de Requisición";

using ControlSpec = core::ControlSpec<gxdata::RQUI_Table>;
using Kind = core::SpecKind;

// The description edits all its 250 characters; 60 of them are in view.
constexpr std::array<ControlSpec, 21> kWindow{{
    {Kind::Sheet, "?CurrentTab", "", "", "", "", nullptr},
    {Kind::Tab, "?Tab:1", "General", "", "", "?CurrentTab", nullptr},
    {Kind::Entry, "?RQUI:ITEM_RQU", "Item :", "@s4", "Item Requerido", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.ITEM_RQU); }},
    {Kind::Entry, "?RQUI:ARTICULO", "Articulo :", "@s16", "Código del Articulo Requerido", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.ARTICULO); }},
    {Kind::Button, "?Button7", "...", "", "", "?Tab:1", nullptr},
    {Kind::Entry, "?RQUI:UPG", "Grupo :", "@s2", "Código de La Upg", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.UPG); }},
    {Kind::Button, "?CallLookup:2", "...", "", "", "?Tab:1", nullptr},
    {Kind::Entry, "?RQUI:UNDCIAL", "Undcial :", "@s4", "Unidad Comercial", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.UNDCIAL); }},
    {Kind::Button, "?CallLookup:4", "...", "", "", "?Tab:1", nullptr},
    {Kind::Entry, "?RQUI:DESCRIPCION", "Descripcion :", "@s250", "Descripcion", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.DESCRIPCION); }},
    {Kind::Entry, "?RQUI:VIA", "Via :", "@s3", "Medio de Transporte", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.VIA); }},
    {Kind::Button, "?CallLookup:3", "...", "", "", "?Tab:1", nullptr},
    {Kind::Entry, "?RQUI:TRAMITE", "Tramite :", "@s1", "Estado de Trámite", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.TRAMITE); }},
    {Kind::Entry, "?RQUI:COMPRADOR", "Comprador:", "@s20", "Comprador Autorizado", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.COMPRADOR); }},
    {Kind::Button, "?CallLookup", "...", "", "", "?Tab:1", nullptr},
    {Kind::Group, "?Group1", "Cantidad", "", "", "?Tab:1", nullptr},
    {Kind::Entry, "?RQUI:Q_SOLICITADA", "Solicitada :", "@n12.2", "Cantidad Solicitada", "?Group1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.Q_SOLICITADA); }},
    {Kind::Entry, "?RQUI:Q_ORDENADA", "Ordenada :", "@n12.2", "Cantidad Ordenada Por Compras",
     "?Group1", [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.Q_ORDENADA); }},
    {Kind::Entry, "?RQUI:Q_BODEGA", "Bodega :", "@n13.2", "Cantidad en Unidades de Bodega",
     "?Group1", [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.Q_BODEGA); }},
    {Kind::Memo, "?RQUI:OBSERVACIONES", "Observaciones :", "", "NOTAS ACLARATORIAS", "?Tab:1",
     [](gxdata::RQUI_Table& t) { return rt::Binding::of(t.OBSERVACIONES); }},
    // The ten dimensions follow on this tab (ItemDimensions::addControls).
    {Kind::Tab, "?Tab:2", "Referencias", "", "", "?CurrentTab", nullptr},
}};
// After the dimensions, at the top of the window.
constexpr std::array<ControlSpec, 3> kClosingButtons{{
    {Kind::Button, "?OK", "Aceptar", "", "", "", nullptr},
    {Kind::Button, "?Cancel", "Cancelar", "", "", "", nullptr},
    {Kind::Button, "?Help", "Ayuda", "", "", "", nullptr},
}};

// The fields with screen settings (table prefix "RQUI") and the controls that can be
// restricted, in the form's order.
constexpr const char* kFieldPrefix = "RQUI";
constexpr std::array kSettingFields{"?RQUI:ITEM_RQU",   "?RQUI:ARTICULO",    "?RQUI:UPG",
                                    "?RQUI:UNDCIAL",    "?RQUI:DESCRIPCION", "?RQUI:VIA",
                                    "?RQUI:TRAMITE",    "?RQUI:COMPRADOR",   "?RQUI:Q_SOLICITADA",
                                    "?RQUI:Q_ORDENADA", "?RQUI:Q_BODEGA",    "?RQUI:CCOSTO",
                                    "?RQUI:PRODUCTO",   "?RQUI:UBICACION",   "?RQUI:DPTO",
                                    "?RQUI:SECCION",    "?RQUI:GRUPO",       "?RQUI:AREA",
                                    "?RQUI:SUCURSAL",   "?RQUI:SUBGRUPO",    "?RQUI:PROYECTO"};
constexpr std::array kRestrictable{"?RQUI:ITEM_RQU",
                                   "?RQUI:ARTICULO",
                                   "?Button7",
                                   "?RQUI:UPG",
                                   "?CallLookup:2",
                                   "?RQUI:UNDCIAL",
                                   "?CallLookup:4",
                                   "?RQUI:DESCRIPCION",
                                   "?RQUI:VIA",
                                   "?CallLookup:3",
                                   "?RQUI:TRAMITE",
                                   "?RQUI:COMPRADOR",
                                   "?CallLookup",
                                   "?RQUI:Q_SOLICITADA",
                                   "?RQUI:Q_ORDENADA",
                                   "?RQUI:Q_BODEGA",
                                   "?RQUI:CCOSTO",
                                   "?Button11",
                                   "?RQUI:PRODUCTO",
                                   "?Button18",
                                   "?RQUI:UBICACION",
                                   "?Button15",
                                   "?RQUI:DPTO",
                                   "?Button10",
                                   "?RQUI:SECCION",
                                   "?Button13",
                                   "?RQUI:GRUPO",
                                   "?Button16",
                                   "?RQUI:AREA",
                                   "?Button9",
                                   "?RQUI:SUCURSAL",
                                   "?Button14",
                                   "?RQUI:SUBGRUPO",
                                   "?Button17",
                                   "?RQUI:PROYECTO",
                                   "?Button12",
                                   "?OK",
                                   "?Cancel",
                                   "?Help"};

// Child calls through the frame, by number.
constexpr int kGroupLookup = 1;  // TOBLIN BRWGSA
constexpr int kUnitLookup = 2;   // TOBLIN BRWUNC
constexpr int kRouteLookup = 3;  // PAVENT BRWVIA
constexpr int kBuyerLookup = 4;  // TOBLIN SLCFUNCATG

// The employee category the buyer lookup offers; typing any employee's code is accepted.
constexpr const char* kBuyerCategory = "COMPRADOR";
// The unit of a machine.
constexpr const char* kMachineUnit = "UND";

// The items of the requisition, to number a new one.
constexpr const char* kItemsSelect = "SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  ";
constexpr const char* kItemsOrder = " ORDER BY RQUI.CNSRQU ";

// The number of an item ("0003" is 3); 0 for a text that is not a number.
int itemNumber(std::string_view item) {
  item = rt::clip(item);
  int n = 0;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), n);
  return error == std::errc() && end == item.data() + item.size() ? n : 0;
}

// ----- The procedure. -----

using classlib::Level;

// The code fields, each checked against its table when accepted.
enum class Code { Article, Group, Unit, Route, Buyer };

class FrmRQUIWindow : public core::Frame<classlib::FormManager> {
 public:
  FrmRQUIWindow()
      : Frame(kProcedureName, kTitle, gxdata::RQUI()),
        RQUI_(gxdata::RQUI()),
        dimensions_(window_, RQUI_, [this](std::string_view statement, const db::Status& st) {
          return sqlFailed(statement, st, core::SqlRule::Plain);
        }) {
    for (const ControlSpec& spec : kWindow) core::addControl(window_, spec, RQUI_);
    dimensions_.addControls(window_.idOf("?Tab:2"));
    for (const ControlSpec& spec : kClosingButtons) core::addControl(window_, spec, RQUI_);
    codes_ = {{
        {Code::Article, window_.idOf("?RQUI:ARTICULO"), window_.idOf("?Button7")},
        {Code::Group, window_.idOf("?RQUI:UPG"), window_.idOf("?CallLookup:2")},
        {Code::Unit, window_.idOf("?RQUI:UNDCIAL"), window_.idOf("?CallLookup:4")},
        {Code::Route, window_.idOf("?RQUI:VIA"), window_.idOf("?CallLookup:3")},
        {Code::Buyer, window_.idOf("?RQUI:COMPRADOR"), window_.idOf("?CallLookup")},
    }};
    for (const char* use : kSettingFields) addField(use, kFieldPrefix);
    setControls({kRestrictable.begin(), kRestrictable.end()});
  }

  // A new item of the requisition in the RQU buffer: the next item number, not yet processed,
  // with the default buyer and route of the purchasing parameters.
  Level primeFields() override {
    const auto& RQU = gxdata::RQU();
    const rt::Text<10040> statement =
        kItemsSelect + brix::FNSQLFMT(RQU.CNSRQU.view()) + kItemsOrder;
    int highest = 0;
    if (const db::Status st = RQUI_.sql(statement.view()); !st.ok()) {
      if (!sqlFailed(statement.view(), st, core::SqlRule::ClipboardCopy)) return Level::Fatal;
    } else {
      while (RQUI_.next().ok()) highest = std::max(highest, itemNumber(RQUI_.ITEM_RQU.view()));
    }
    RQUI_.clear();
    RQUI_.CNSRQU = RQU.CNSRQU;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", highest + 1);
    RQUI_.ITEM_RQU = number;
    RQUI_.TRAMITE = "";
    if (const Level l = Frame::primeFields(); l != Level::Benign) return l;

    auto& VCO = gxdata::VCO();
    VCO.clear();
    if (!VCO.get(VCO.VCOLLAVE).ok()) VCO.clear();  // no parameters: buyer and route blank
    RQUI_.COMPRADOR = VCO.COMPRADOR;
    RQUI_.VIA = VCO.VIA;
    window_.display();
    return Level::Benign;
  }

  // Once, before the window first accepts input.
  Level setup() override {
    machine_ = rt::upper(gxdata::RQU().TIPO_REQ.clipped()) == "A";
    // An article that no longer exists leaves a blank unit: the unit lookup then offers the
    // units of a blank base unit.
    readCode(Code::Article);
    GLO::UND = machine_ ? rt::Text<4>(kMachineUnit) : gxdata::ART().UNIDAD;
    core::setTitleByRequest(window_, request(), kInsertTitle, kChangeTitle);
    if (!dimensions_.setup()) {
      close(classlib::response::kCancelled);
      return Level::Fatal;
    }
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (dimensions_.owns(control)) return dimensions_.takeAccepted(control);
    for (const CodeControls& c : codes_) {
      if (control == c.field) return takeCode(c);
      if (control == c.button) return pressLookup(c);
    }
    return Frame::takeAccepted(control);
  }

  std::function<void()> childProcedure(int number) override {
    switch (number) {
      case kGroupLookup:
        return toblin::BRWGSA;
      case kUnitLookup:
        return toblin::BRWUNC;
      case kRouteLookup:
        return pavent::BRWVIA;
      case kBuyerLookup:
        return toblin::SLCFUNCATG;
      default:
        return {};
    }
  }

 private:
  struct CodeControls {
    Code code;
    rt::ControlId field, button;
  };

  // Leaving a code field: a blank one is accepted unless it is required; a code without a row
  // opens the lookup, and a cancelled lookup puts the user back on the field.
  Level takeCode(const CodeControls& c) {
    if (c.code == Code::Buyer) GLO::STRING = kBuyerCategory;
    if (codeOf(c.code).blank() && !window_.at(c.field).required) return Level::Benign;
    if (!readCode(c.code)) {
      if (!lookUp(c.code)) {
        window_.select(c.field);
        return Level::Notify;
      }
      copyChosen(c.code);
    }
    if (c.code == Code::Article) fillFromArticle();
    window_.display();
    return Level::Benign;
  }

  // A "..." button: the lookup starts from the field's value.
  Level pressLookup(const CodeControls& c) {
    if (c.code == Code::Buyer) GLO::STRING = kBuyerCategory;
    window_.update();
    putKey(c.code);
    if (lookUp(c.code)) copyChosen(c.code);
    if (c.code == Code::Article) fillFromArticle();
    window_.display();
    return Level::Benign;
  }

  rt::TextBase& codeOf(Code code) {
    switch (code) {
      case Code::Article:
        return RQUI_.ARTICULO;
      case Code::Group:
        return RQUI_.UPG;
      case Code::Unit:
        return RQUI_.UNDCIAL;
      case Code::Route:
        return RQUI_.VIA;
      case Code::Buyer:
        break;
    }
    return RQUI_.COMPRADOR;
  }

  // The key values of the code's table, into its buffer.
  void putKey(Code code) {
    switch (code) {
      case Code::Article:
        if (machine_) {
          auto& MAQ = gxdata::MAQ();
          MAQ.COMPANIA = GLO::CIAUSR;
          MAQ.MAQUINA = RQUI_.ARTICULO;
        } else {
          auto& ART = gxdata::ART();
          ART.COMPANIA = GLO::CIAUSR;
          ART.BODEGA = GLO::BODEGA;
          ART.ARTICULO = RQUI_.ARTICULO;
        }
        break;
      case Code::Group: {
        auto& GSA = gxdata::GSA();
        GSA.COMPANIA = GLO::CIAUSR;
        GSA.BODEGA = GLO::BODEGA;
        GSA.UPG = RQUI_.UPG;
        break;
      }
      case Code::Unit: {
        auto& UNC = gxdata::UNC();
        UNC.COMPANIA = GLO::CIAUSR;
        UNC.BODEGA = GLO::BODEGA;
        UNC.UNIDAD = GLO::UND;
        UNC.UNDCIAL = RQUI_.UNDCIAL;
        break;
      }
      case Code::Route:
        gxdata::VIA().VIA = RQUI_.VIA;
        break;
      case Code::Buyer:
        gxdata::FUN().IDFUNCIONARIO = RQUI_.COMPRADOR;
        break;
    }
  }

  // Reads the code's row. The article (or machine) buffer is cleared when there is none, so
  // that nothing of another row is taken from it.
  bool readCode(Code code) {
    putKey(code);
    switch (code) {
      case Code::Article:
        if (machine_) {
          auto& MAQ = gxdata::MAQ();
          if (MAQ.get(MAQ.MAQLLAVE).ok()) return true;
          MAQ.clear();
        } else {
          auto& ART = gxdata::ART();
          if (ART.get(ART.ARTLLAVE).ok()) return true;
          ART.clear();
        }
        return false;
      case Code::Group:
        return gxdata::GSA().get(gxdata::GSA().GSALLAVE).ok();
      case Code::Unit:
        return gxdata::UNC().get(gxdata::UNC().UNCLLAVE).ok();
      case Code::Route:
        return gxdata::VIA().get(gxdata::VIA().VIALLAVE).ok();
      case Code::Buyer:
        return gxdata::FUN().get(gxdata::FUN().FUNLLAVE).ok();
    }
    return false;
  }

  // Runs the code's lookup with the select request; true when the user chose a row, which is
  // then in the table's buffer. Articles and machines are looked up directly, the others
  // through the frame's child calls.
  bool lookUp(Code code) {
    if (code == Code::Article)
      return core::callWithRequest(machine_ ? nudaro::SLCMAQ : pavora::SLCARTRLP,
                                   gxdata::kSelect) == gxdata::kCompleted;
    const int child = code == Code::Group   ? kGroupLookup
                      : code == Code::Unit  ? kUnitLookup
                      : code == Code::Route ? kRouteLookup
                                            : kBuyerLookup;
    return run(child, classlib::request::kSelect) == classlib::response::kCompleted;
  }

  void copyChosen(Code code) {
    switch (code) {
      case Code::Article:
        RQUI_.ARTICULO = machine_ ? gxdata::MAQ().MAQUINA : gxdata::ART().ARTICULO;
        break;
      case Code::Group:
        RQUI_.UPG = gxdata::GSA().UPG;
        break;
      case Code::Unit:
        RQUI_.UNDCIAL = gxdata::UNC().UNDCIAL;
        break;
      case Code::Route:
        RQUI_.VIA = gxdata::VIA().VIA;
        break;
      case Code::Buyer:
        RQUI_.COMPRADOR = gxdata::FUN().IDFUNCIONARIO;
        break;
    }
  }

  // The article (or machine) decides the unit, the description and the supply group: a
  // description the user edited gives way to the article's.
  void fillFromArticle() {
    const rt::TextBase* description = nullptr;
    const rt::TextBase* group = nullptr;
    if (machine_) {
      GLO::UND = kMachineUnit;
      description = &gxdata::MAQ().DESCRIPCION;
      group = &gxdata::MAQ().UPG;
    } else {
      readCode(Code::Article);
      GLO::UND = gxdata::ART().UNIDAD;
      description = &gxdata::ART().DESCRIPCION;
      group = &gxdata::ART().UPG;
    }
    if (RQUI_.DESCRIPCION != *description) RQUI_.DESCRIPCION = description->view();
    if (RQUI_.UPG != *group) RQUI_.UPG = group->view();
  }

  gxdata::RQUI_Table& RQUI_;
  ItemDimensions dimensions_;
  std::array<CodeControls, 5> codes_{};
  bool machine_ = false;  // RQU:TIPO_REQ "A": the item names a machine
};

}  // namespace

void FrmRQUI() {
  FrmRQUIWindow form;
  form.runProcedure();
}

}  // namespace pavrq
