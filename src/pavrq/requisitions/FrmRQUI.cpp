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
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/form_fields.h"
#include "classlib/form_manager.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/autoreq/autoreq.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/requisitions/item_dimensions.h"
#include "pavrq/requisitions/requisition_items.h"
#include "pavrq/requisitions/requisitions.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "siblings/nudaro.h"
#include "siblings/pavent.h"
#include "siblings/pavora.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

// The variables of the window: the item buffer, whether the item names a machine, and the
// dimensions' descriptions.
struct ItemVars {
  gxdata::RQUI_Table& RQUI;
  const bool& machine;
  ItemDimensions& dimensions;
};
using Kind = core::SpecKind;
using Control = core::ControlDecl<ItemVars>;
using core::kBoth;
using core::kRestricted;

// Child calls through the frame, by number.
constexpr int kGroupLookup = 1;  // TOBLIN BRWGSA
constexpr int kUnitLookup = 2;   // TOBLIN BRWUNC
constexpr int kRouteLookup = 3;  // PAVENT BRWVIA
constexpr int kBuyerLookup = 4;  // TOBLIN SLCFUNCATG

constexpr const char* kArticleField = "?RQUI:ARTICULO";
constexpr const char* kWhyButton = "?PorQue";

template <class Field>
std::function<rt::Binding(ItemVars&)> bound(Field gxdata::RQUI_Record::*field) {
  return [field](ItemVars& v) { return rt::Binding::of(v.RQUI.*field); };
}

// The controls in window order: the general tab, the ten dimensions on "Referencias", and the
// closing buttons. The description edits all its 250 characters; 60 of them are in view.
core::Rows<Control> itemControls() {
  using R = gxdata::RQUI_Record;
  core::Rows<Control> c = {
      {Kind::Sheet, "?CurrentTab"},
      {Kind::Tab, "?Tab:1", "General", "", "", "?CurrentTab"},
      {Kind::Entry, "?RQUI:ITEM_RQU", "Item :", "@s4", "Item Requerido", "?Tab:1",
       bound(&R::ITEM_RQU), kBoth},
      {Kind::Entry, kArticleField, "Articulo :", "@s16", "Código del Articulo Requerido", "?Tab:1",
       bound(&R::ARTICULO), kBoth},
      {Kind::Button, "?Button7", "...", "", "", "?Tab:1", {}, kRestricted},
      {Kind::Entry, "?RQUI:UPG", "Grupo :", "@s2", "Código de La Upg", "?Tab:1", bound(&R::UPG),
       kBoth},
      {Kind::Button, "?CallLookup:2", "...", "", "", "?Tab:1", {}, kRestricted},
      {Kind::Entry, "?RQUI:UNDCIAL", "Undcial :", "@s4", "Unidad Comercial", "?Tab:1",
       bound(&R::UNDCIAL), kBoth},
      {Kind::Button, "?CallLookup:4", "...", "", "", "?Tab:1", {}, kRestricted},
      {Kind::Entry, "?RQUI:DESCRIPCION", "Descripcion :", "@s250", "Descripcion", "?Tab:1",
       bound(&R::DESCRIPCION), kBoth},
      {Kind::Entry, "?RQUI:VIA", "Via :", "@s3", "Medio de Transporte", "?Tab:1", bound(&R::VIA),
       kBoth},
      {Kind::Button, "?CallLookup:3", "...", "", "", "?Tab:1", {}, kRestricted},
      {Kind::Entry, "?RQUI:TRAMITE", "Tramite :", "@s1", "Estado de Trámite", "?Tab:1",
       bound(&R::TRAMITE), kBoth},
      {Kind::Entry, "?RQUI:COMPRADOR", "Comprador:", "@s20", "Comprador Autorizado", "?Tab:1",
       bound(&R::COMPRADOR), kBoth},
      {Kind::Button, "?CallLookup", "...", "", "", "?Tab:1", {}, kRestricted},
      {Kind::Group, "?Group1", "Cantidad", "", "", "?Tab:1"},
      {Kind::Entry, "?RQUI:Q_SOLICITADA", "Solicitada :", "@n12.2", "Cantidad Solicitada",
       "?Group1", bound(&R::Q_SOLICITADA), kBoth},
      {Kind::Entry, "?RQUI:Q_ORDENADA", "Ordenada :", "@n12.2", "Cantidad Ordenada Por Compras",
       "?Group1", bound(&R::Q_ORDENADA), kBoth},
      {Kind::Entry, "?RQUI:Q_BODEGA", "Bodega :", "@n13.2", "Cantidad en Unidades de Bodega",
       "?Group1", bound(&R::Q_BODEGA), kBoth},
      {Kind::Memo, "?RQUI:OBSERVACIONES", "Observaciones :", "", "NOTAS ACLARATORIAS", "?Tab:1",
       bound(&R::OBSERVACIONES)},
      {Kind::Tab, "?Tab:2", "Referencias", "", "", "?CurrentTab"},
  };
  for (int i = 0; i < kDimensionCount; ++i) {
    const DimensionSpec& d = kItemDimensions[i];
    c.push_back({Kind::Entry, d.fieldUse, d.prompt, kDimensionValuePicture, d.tip, "?Tab:2",
                 bound(d.field), kBoth});
    c.push_back({Kind::Button, d.button, kDimensionLookupText, "", "", "?Tab:2", {}, kRestricted});
    c.push_back({Kind::Display, d.description, "", kDimensionDescriptionPicture, "", "?Tab:2",
                 [i](ItemVars& v) { return rt::Binding::of(v.dimensions.description(i)); }});
  }
  // Shown only for an item of an automatic requisition: the figures it was asked for by.
  c.push_back({Kind::Button, kWhyButton, "¿Por qué se generó?", "", "", ""});
  c.push_back({Kind::Button, "?OK", "Aceptar", "", "", "", {}, kRestricted});
  c.push_back({Kind::Button, "?Cancel", "Cancelar", "", "", "", {}, kRestricted});
  c.push_back({Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted});
  return c;
}

template <class T>
std::function<db::Table&(ItemVars&)> tableOf(T& (*buffer)()) {
  return [buffer](ItemVars&) -> db::Table& { return buffer(); };
}
template <class Field>
std::function<rt::TextBase&(ItemVars&)> codeIn(Field gxdata::RQUI_Record::*field) {
  return [field](ItemVars& v) -> rt::TextBase& { return v.RQUI.*field; };
}

// The employee category the buyer lookup offers; typing any employee's code is accepted.
constexpr const char* kBuyerCategory = "COMPRADOR";

// Each code field checked against its table when accepted: an article, or a machine when the
// requisition is of fixed assets, then the supply group, the unit, the route and the buyer.
core::Rows<core::CodeFieldDecl<ItemVars>> itemCodes() {
  using R = gxdata::RQUI_Record;
  return {
      {.field = kArticleField,
       .button = "?Button7",
       .code = codeIn(&R::ARTICULO),
       .table = tableOf(gxdata::ART),
       .key = "ARTLLAVE",
       .putKey =
           [](ItemVars& v) {
             auto& ART = gxdata::ART();
             ART.COMPANIA = GLO::CIAUSR;
             ART.BODEGA = GLO::BODEGA;
             ART.ARTICULO = v.RQUI.ARTICULO;
           },
       .copyBack = [](ItemVars& v) { v.RQUI.ARTICULO = gxdata::ART().ARTICULO; },
       .lookup = pavora::SLCARTRLP,
       .applies = [](ItemVars& v) { return !v.machine; },
       .clearWhenMissing = true},
      {.field = kArticleField,
       .button = "?Button7",
       .code = codeIn(&R::ARTICULO),
       .table = tableOf(gxdata::MAQ),
       .key = "MAQLLAVE",
       .putKey =
           [](ItemVars& v) {
             auto& MAQ = gxdata::MAQ();
             MAQ.COMPANIA = GLO::CIAUSR;
             MAQ.MAQUINA = v.RQUI.ARTICULO;
           },
       .copyBack = [](ItemVars& v) { v.RQUI.ARTICULO = gxdata::MAQ().MAQUINA; },
       .lookup = nudaro::SLCMAQ,
       .applies = [](ItemVars& v) { return v.machine; },
       .clearWhenMissing = true},
      {.field = "?RQUI:UPG",
       .button = "?CallLookup:2",
       .code = codeIn(&R::UPG),
       .table = tableOf(gxdata::GSA),
       .key = "GSALLAVE",
       .putKey =
           [](ItemVars& v) {
             auto& GSA = gxdata::GSA();
             GSA.COMPANIA = GLO::CIAUSR;
             GSA.BODEGA = GLO::BODEGA;
             GSA.UPG = v.RQUI.UPG;
           },
       .copyBack = [](ItemVars& v) { v.RQUI.UPG = gxdata::GSA().UPG; },
       .child = kGroupLookup},
      {.field = "?RQUI:UNDCIAL",
       .button = "?CallLookup:4",
       .code = codeIn(&R::UNDCIAL),
       .table = tableOf(gxdata::UNC),
       .key = "UNCLLAVE",
       .putKey =
           [](ItemVars& v) {
             auto& UNC = gxdata::UNC();
             UNC.COMPANIA = GLO::CIAUSR;
             UNC.BODEGA = GLO::BODEGA;
             UNC.UNIDAD = GLO::UND;
             UNC.UNDCIAL = v.RQUI.UNDCIAL;
           },
       .copyBack = [](ItemVars& v) { v.RQUI.UNDCIAL = gxdata::UNC().UNDCIAL; },
       .child = kUnitLookup},
      {.field = "?RQUI:VIA",
       .button = "?CallLookup:3",
       .code = codeIn(&R::VIA),
       .table = tableOf(gxdata::VIA),
       .key = "VIALLAVE",
       .putKey = [](ItemVars& v) { gxdata::VIA().VIA = v.RQUI.VIA; },
       .copyBack = [](ItemVars& v) { v.RQUI.VIA = gxdata::VIA().VIA; },
       .child = kRouteLookup},
      {.field = "?RQUI:COMPRADOR",
       .button = "?CallLookup",
       .code = codeIn(&R::COMPRADOR),
       .table = tableOf(gxdata::FUN),
       .key = "FUNLLAVE",
       .putKey =
           [](ItemVars& v) {
             GLO::STRING = kBuyerCategory;
             gxdata::FUN().IDFUNCIONARIO = v.RQUI.COMPRADOR;
           },
       .copyBack = [](ItemVars& v) { v.RQUI.COMPRADOR = gxdata::FUN().IDFUNCIONARIO; },
       .child = kBuyerLookup},
  };
}

const core::Declaration<ItemVars> kFrmRQUI{
    .identity = {.exportName = "PAVRQ:FRMRQUI",
                 .procedureName = "pavrq:FrmRQUI",
                 .title = "Registro de Items de Requisición",
                 .run = FrmRQUI,
                 .insertTitle = "Insertando Items de Requisición",
                 .changeTitle = "Cambiando Items de Requisición"},
    .controls = itemControls(),
    .settingsPrefix = "RQUI",
    .codes = itemCodes(),
    .children = {{kGroupLookup, toblin::BRWGSA},
                 {kUnitLookup, toblin::BRWUNC},
                 {kRouteLookup, pavent::BRWVIA},
                 {kBuyerLookup, toblin::SLCFUNCATG}},
};
const core::Registration kRegistered(kFrmRQUI);

// The unit of a machine.
constexpr const char* kMachineUnit = "UND";

// An item is never written without its requisition.
constexpr const char* kNoRequisition =
    "No hay requisición a la cual agregar el item: inserte o escoja primero una requisición";
// How long a save waits for another session's save of requisitions or items to end.
constexpr int kSaveWaitMs = 5000;

// Whether the requisition `key` is stored.
bool requisitionStored(const rt::TextBase& key) {
  if (key.blank()) return false;
  gxdata::RQU_Table probe;
  probe.CNSRQU = key;
  return probe.get(probe.RQULLAVE0).ok();
}

// The number of an item ("0003" is 3); 0 for a text that is not a number.
int itemNumber(std::string_view item) {
  item = rt::clip(item);
  int n = 0;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), n);
  return error == std::errc() && end == item.data() + item.size() ? n : 0;
}

// ----- The procedure. -----

using classlib::Level;

// What the window binds to besides the buffer, made before the frame that binds to it.
struct ItemState {
  template <class Rule>
  ItemState(gxdata::RQUI_Table& item, Rule plainRule) : dimensions_(item, std::move(plainRule)) {}
  bool machine_ = false;  // RQU:TIPO_REQ "A": the item names a machine
  ItemDimensions dimensions_;
  rt::ControlId why_ = rt::kNoControl;
};

class FrmRQUIWindow : private ItemState, public core::Declared<classlib::FormManager, ItemVars> {
 public:
  FrmRQUIWindow()
      : ItemState(gxdata::RQUI(),
                  [this](std::string_view statement, const db::Status& st) {
                    return sqlFailed(statement, st, core::SqlRule::Plain);
                  }),
        Declared(kFrmRQUI, {gxdata::RQUI(), machine_, dimensions_}, gxdata::RQUI()),
        RQUI_(gxdata::RQUI()) {
    dimensions_.attach(window_);
  }

  // A new item of the requisition in the RQU buffer: the next item number, not yet processed,
  // with the default buyer and route of the purchasing parameters.
  // Without a requisition (an empty requisition list) the form says so and opens nothing.
  Level primeFields() override {
    const auto& RQU = gxdata::RQU();
    if (!requisitionStored(RQU.CNSRQU)) {
      rt::message(kNoRequisition, kFrmRQUI.identity.title, rt::Icon::Exclamation);
      close(classlib::response::kCancelled);
      return Level::Notify;
    }
    int highest = 0;
    if (!forEachItem(*this, RQUI_, RQU.CNSRQU.view(), [this, &highest] {
          highest = std::max(highest, itemNumber(RQUI_.ITEM_RQU.view()));
        }))
      return Level::Fatal;
    RQUI_.clear();
    RQUI_.CNSRQU = RQU.CNSRQU;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", highest + 1);
    RQUI_.ITEM_RQU = number;
    RQUI_.TRAMITE = "";
    if (const Level l = Declared::primeFields(); l != Level::Benign) return l;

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
    readArticle();
    GLO::UND = machine_ ? rt::Text<4>(kMachineUnit) : gxdata::ART().UNIDAD;
    if (!dimensions_.setup()) {
      close(classlib::response::kCancelled);
      return Level::Fatal;
    }
    why_ = checkedId(window_, kWhyButton);
    window_.at(why_).visible = request() != classlib::request::kInsert &&
                               wasGenerated(RQUI_.CNSRQU.view(), RQUI_.ITEM_RQU.view());
    return Declared::setup();
  }

  // Completion refuses codes the user typed that have no row, then holds requisitions and
  // items until the write's commit: a new item's requisition must still be there.
  Level validate() override {
    if (const Level l = Declared::validate(); l != Level::Benign) return l;
    if (!typedCodesExist()) return Level::Notify;
    if (const int i = dimensions_.unknownTyped(); i >= 0) {
      const rt::ControlId field = dimensions_.field(i);
      rt::message(
          core::unknownCode(dimensions_.value(i).clipped(), classlib::promptOf(window_, field)),
          window_.title(), rt::Icon::Exclamation);
      window_.select(field);
      return Level::Notify;
    }
    if (request() != classlib::request::kInsert) return Level::Benign;
    saving_.emplace(std::vector<std::string>{"RQU", "RQUI"}, kSaveWaitMs);
    if (saving_->status().ok() && !requisitionStored(RQUI_.CNSRQU)) {
      saving_.reset();
      rt::message(kNoRequisition, window_.title(), rt::Icon::Exclamation);
      return Level::Notify;
    }
    return Level::Benign;  // a transaction that could not begin: write() reports it
  }

  db::Status write() override {
    if (!saving_) return Declared::write();
    db::Status st = saving_->status();
    if (st.ok()) st = Declared::write();
    if (st.ok()) st = saving_->commit();
    saving_.reset();  // rolls back what did not commit
    return st;
  }

  Level takeAccepted(rt::ControlId control) override {
    if (dimensions_.owns(control)) return dimensions_.takeAccepted(control);
    if (control == why_) {
      showWhyGenerated(RQUI_.CNSRQU.view(), RQUI_.ITEM_RQU.view());
      return Level::Benign;
    }
    return Declared::takeAccepted(control);
  }

 protected:
  void codeAccepted(const core::CodeFieldDecl<ItemVars>& code) override {
    if (code.field == kArticleField) fillFromArticle();
  }

 private:
  // Reads the article (or machine) of the item; its buffer is cleared when there is none, so
  // that nothing of another row is taken from it.
  void readArticle() {
    if (const core::CodeFieldDecl<ItemVars>* c = codeOf(kArticleField)) readCode(*c);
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
      readArticle();
      GLO::UND = gxdata::ART().UNIDAD;
      description = &gxdata::ART().DESCRIPCION;
      group = &gxdata::ART().UPG;
    }
    if (RQUI_.DESCRIPCION != *description) RQUI_.DESCRIPCION = description->view();
    if (RQUI_.UPG != *group) RQUI_.UPG = group->view();
    settleCode("?RQUI:UPG");
  }

  gxdata::RQUI_Table& RQUI_;
  std::optional<db::Transaction> saving_;  // from validate() to the end of write() of an insert
};

}  // namespace

void FrmRQUI() {
  FrmRQUIWindow form;
  form.runProcedure();
}

}  // namespace pavrq
