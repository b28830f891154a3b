/*
 * Enables the dimension fields that the requisition transaction's TRR rows name, checks or looks
 * up the values entered there and fills in the values that depend on them. It needs attach() first
 * and then setup(), which resets the state and activates the fields. After that takeAccepted()
 * sends an accepted value to acceptedValue(), which settles it and walks the hierarchy, while
 * unknownTyped() is the final check. The methods hand the current dimension on through GLO::INDICE
 * and the shared table buffers, so a read for one dimension replaces what another left there.
 */
#include "pavrq/requisitions/item_dimensions.h"

#include <string>
#include <utility>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/frame.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "siblings/tobran.h"

namespace pavrq {

using R = gxdata::RQUI_Record;

// The position in this table is also the index into state_, controls_ and settled_, so a dimension
// has one number throughout: Depto is 3.
const std::array<DimensionSpec, kDimensionCount> kItemDimensions{{
    {"Ccosto", &R::CCOSTO, "?RQUI:CCOSTO", "Ccosto :", "Centro de Costo", "?Button11",
     "?LOC:DSCCCOSTO"},
    {"Producto", &R::PRODUCTO, "?RQUI:PRODUCTO", "Producto :", "Producto del Movimiento",
     "?Button18", "?LOC:DSCPRODUCTO"},
    {"Ubicacion", &R::UBICACION, "?RQUI:UBICACION",
     "&Ubicación Geográfica :", "Ubicación Geográfica", "?Button15", "?LOC:DSCUBICACION"},
    {"Depto", &R::DPTO, "?RQUI:DPTO", "Departamento :", "Departamento", "?Button10",
     "?LOC:DSCDPTO"},
    {"Seccion", &R::SECCION, "?RQUI:SECCION", "Seccion :", "Seccion", "?Button13",
     "?LOC:DSCSECCION"},
    {"Grupo", &R::GRUPO, "?RQUI:GRUPO", "Grupo :", "Departamento", "?Button16", "?LOC:DSCGRUPO"},
    {"Area", &R::AREA, "?RQUI:AREA", "Area :", "Area", "?Button9", "?LOC:DSCAREA"},
    {"Sucursal", &R::SUCURSAL, "?RQUI:SUCURSAL", "Sucursal :", "Sucursal", "?Button14",
     "?LOC:DSCSUCURSAL"},
    {"SubGrupo", &R::SUBGRUPO, "?RQUI:SUBGRUPO", "SubGrupo :", "Departamento", "?Button17",
     "?LOC:DSCSUBGRUPO"},
    {"Proyecto", &R::PROYECTO, "?RQUI:PROYECTO", "Proyecto :", "Proyecto al que entra el Articulo",
     "?Button12", "?LOC:DSCPROYECTO"},
}};

namespace {

// These fragments carry no quotes around the values that follow; what FNSQLFMT returns goes into
// the statement as it stands.
constexpr const char* kTransactionSelect = "SELECT * FROM TRR WHERE TRR.COMPANIA = ";
constexpr const char* kTransactionCode = "TRR.TRANS = ";
constexpr const char* kHierarchySelect = "SELECT * FROM DTUP WHERE DTUP.COMPANIA = ";
constexpr const char* kParentIndex = "DTUP.INDICEPAPA = ";
constexpr const char* kParentValue = "DTUP.CODIGOPAPA = ";
constexpr const char* kAnd = " AND ";

// The flag of TRC that makes a dimension's values decide other dimensions.
constexpr const char* kDecidesOthers = "1";

}  // namespace

int dimensionNamed(std::string_view name) {
  const std::string wanted = rt::upper(rt::clip(name));
  for (int i = 0; i < kDimensionCount; ++i)
    if (rt::upper(kItemDimensions[i].name) == wanted) return i;
  return -1;
}

// The item is held by reference: values chosen or filled in here go straight into the caller's
// record, which must outlive this object.
ItemDimensions::ItemDimensions(gxdata::RQUI_Record& item, SqlFailed plainRule)
    : item_(item), plainRule_(std::move(plainRule)) {}

void ItemDimensions::attach(rt::Window& window) {
  window_ = &window;
  for (int i = 0; i < kDimensionCount; ++i) {
    const DimensionSpec& d = kItemDimensions[i];
    Controls& c = controls_[i];
    c.prompt = window.idOf(std::string(d.fieldUse) + ":Prompt");
    c.field = window.idOf(d.fieldUse);
    c.button = window.idOf(d.button);
  }
}

// The values present at opening count as settled, so unknownTyped() later questions only those
// changed since. state_ is emptied too, which makes every dimension inactive until activate()
// gives it an index.
bool ItemDimensions::setup() {
  transaction_.clear();
  state_ = {};
  lastAccepted_ = "";
  for (int i = 0; i < kDimensionCount; ++i) settled_[i] = value(i);

  auto& VCO = gxdata::VCO();
  VCO.clear();
  if (!VCO.get(VCO.VCOLLAVE).ok()) VCO.clear();
  transactionCode_ = VCO.TRANS_RQU.clipped();
  auto& TRA = gxdata::TRA();
  TRA.COMPANIA = GLO::CIAUSR.clipped();
  TRA.TRANS = transactionCode_;
  if (!TRA.get(TRA.TRALLAVE).ok()) TRA.clear();

  const gxdata::StatementText statement = kTransactionSelect + brix::FNSQLFMT(GLO::CIAUSR.view()) +
                                          kAnd + kTransactionCode +
                                          brix::FNSQLFMT(transactionCode_.view());
  // The rows are read once: the statement answers whether there are rules and which.
  auto& TRR = gxdata::TRR();
  std::vector<gxdata::TRR_Record> rows;
  if (const db::Status st = TRR.sql(statement.view()); !st.ok()) {
    // When the rule returns true, setup goes on with no rows, and the ten fields stay free text.
    if (!plainRule_(statement.view(), st)) return false;
  } else {
    while (TRR.next().ok()) rows.push_back(TRR.record());
  }
  // Without dimension rules the fields keep what the window and its settings gave them.
  if (rows.empty()) return true;

  for (int i = 0; i < kDimensionCount; ++i) {
    // All ten are switched off first because activate() only ever switches a dimension on.
    setUsable(i, false);
    if (controls_[i].field != rt::kNoControl) window_->at(controls_[i].field).required = false;
  }
  for (const gxdata::TRR_Record& row : rows) {
    GLO::INDICE = row.INDICE;
    // VERDTR must run before activate(): it leaves in the DTR buffer the row whose PORCIA flag
    // activate() reads.
    const rt::Text<20> name = brix::VERDTR(GLO::INDICE.clipped());
    if (name.blank()) continue;  // no such dimension: its field stays disabled
    transaction_.push_back({name, row});
    activate(GLO::INDICE.view());
  }
  window_->display();
  return true;
}

bool ItemDimensions::owns(rt::ControlId control) const {
  // Controls that were not attached hold kNoControl, so without this test that id would match one
  // of them.
  if (control == rt::kNoControl) return false;
  for (const Controls& c : controls_)
    if (control == c.field || control == c.button) return true;
  return false;
}

classlib::Level ItemDimensions::takeAccepted(rt::ControlId control) {
  for (int i = 0; i < kDimensionCount; ++i) {
    const Controls& c = controls_[i];
    if (control == c.field) {
      if (state_[i].index.blank()) return classlib::Level::Benign;  // not active: free text
      if (value(i).blank() && !window_->at(c.field).required) return classlib::Level::Benign;
      GLO::INDICE = state_[i].index;
      // A value with a row in its table passes at once; one without opens the lookup, and only a
      // choice made there lets it through. If the user chooses nothing, the typed text stays and
      // the focus returns to the field.
      if (!readValue(i)) {
        if (!lookUp(i)) {
          window_->select(c.field);
          return classlib::Level::Notify;
        }
      }
      acceptedValue(i);
      window_->display();
      return classlib::Level::Benign;
    }
    if (control == c.button) {
      window_->update();
      if (state_[i].index.blank()) return classlib::Level::Benign;
      GLO::INDICE = state_[i].index;
      putKey(i);  // the lookup starts from the field's value
      lookUp(i);
      acceptedValue(i);
      window_->display();
      return classlib::Level::Benign;
    }
  }
  return classlib::Level::Benign;
}

void ItemDimensions::setUsable(int i, bool usable) {
  const Controls& c = controls_[i];
  for (rt::ControlId id : {c.prompt, c.field, c.button})
    if (id != rt::kNoControl) window_->at(id).enabled = usable;
}

void ItemDimensions::activate(std::string_view index) {
  const int i = dimensionNamed(index);
  if (i < 0) return;
  setUsable(i, true);
  if (controls_[i].field != rt::kNoControl) window_->at(controls_[i].field).required = true;
  state_[i].index = index;
  state_[i].perCompany = gxdata::DTR().PORCIA != 0 ? 1 : 0;
  // Comes last because describe() reads through readValue(), which needs the index and the
  // perCompany flag set just above.
  describe(i);
}

void ItemDimensions::describe(int i) {
  state_[i].description = readValue(i) ? (state_[i].perCompany ? gxdata::DTX().DESCRIPCION.view()
                                                               : gxdata::DTS().DESCRIPCION.view())
                                       : std::string_view();
}

void ItemDimensions::putKey(int i) {
  if (state_[i].perCompany) {
    auto& DTX = gxdata::DTX();
    DTX.INDICE = state_[i].index;
    DTX.CODIGO = value(i);
    DTX.COMPANIA = GLO::CIAUSR;
  } else {
    auto& DTS = gxdata::DTS();
    DTS.INDICE = state_[i].index;
    DTS.CODIGO = value(i);
  }
}

bool ItemDimensions::readValue(int i) {
  putKey(i);
  if (state_[i].perCompany) return gxdata::DTX().get(gxdata::DTX().DTXLLAVE).ok();
  return gxdata::DTS().get(gxdata::DTS().DTSLLAVE).ok();
}

bool ItemDimensions::lookUp(int i) {
  // The flag picks both the browse and the buffer the chosen code is taken from, so the two must
  // agree. The field changes only when the browse answers kCompleted.
  const bool perCompany = state_[i].perCompany != 0;
  const uint8_t answer =
      core::callWithRequest(perCompany ? tobran::BRWDTX : tobran::BRWDTS, gxdata::kSelect);
  if (answer != gxdata::kCompleted) return false;
  value(i) = perCompany ? gxdata::DTX().CODIGO : gxdata::DTS().CODIGO;
  return true;
}

void ItemDimensions::acceptedValue(int i) {
  // The DTR buffer may hold another dimension by now (a walk reads its children's rows): read
  // this one's again, so that its flag is its own.
  GLO::INDICE = state_[i].index;
  brix::VERDTR(GLO::INDICE.clipped());
  activate(GLO::INDICE.view());
  settled_[i] = value(i);
  // walkHierarchy() takes the parent's name from GLO::INDICE and its value from lastAccepted_, so
  // both must be set before it runs.
  lastAccepted_ = value(i);
  walkHierarchy();
}

int ItemDimensions::unknownTyped() {
  for (int i = 0; i < kDimensionCount; ++i) {
    // Inactive, blank and unchanged values are passed over. For example, a field opened with "A1"
    // and changed to "B2" is read, but not once it is back at "A1".
    if (state_[i].index.blank() || value(i).blank() || value(i) == settled_[i]) continue;
    GLO::INDICE = state_[i].index;
    if (!readValue(i)) return i;
    // A value found is settled, so a second call does not read it again.
    settled_[i] = value(i);
  }
  return -1;
}

// Fills the dimensions that depend on the one just accepted. It stops early unless the TRC row of
// the parent says that its values decide others; a missing row is cleared and so stops it too.
void ItemDimensions::walkHierarchy() {
  auto& TRC = gxdata::TRC();
  TRC.COMPANIA = GLO::CIAUSR.clipped();
  TRC.INDICE = GLO::INDICE.clipped();
  if (!TRC.get(TRC.TRCLLAVE).ok()) TRC.clear();
  if (TRC.JERARQUIA != kDecidesOthers) return;

  // Built before the loop below, which puts each child's name into GLO::INDICE; afterwards that
  // global no longer names the parent.
  const gxdata::StatementText statement = kHierarchySelect + brix::FNSQLFMT(GLO::CIAUSR.clipped()) +
                                          kAnd + kParentIndex +
                                          brix::FNSQLFMT(GLO::INDICE.clipped()) + kAnd +
                                          kParentValue + brix::FNSQLFMT(lastAccepted_.clipped());
  auto& DTUP = gxdata::DTUP();
  if (const db::Status st = DTUP.sql(statement.view()); !st.ok()) {
    // The form goes on: the user sees why and keeps the statement.
    rt::message(st.text());
    rt::display().setClipboard(std::string(statement.clipped()));
    rt::message(std::string(statement.clipped()));
  }
  // The rows are copied out first, so that the statement is read to its end before the reads made
  // for the children begin.
  std::vector<gxdata::DTUP_Record> rows;
  while (DTUP.next().ok()) rows.push_back(DTUP.record());

  // One level only: a child filled here walks its own dependents when its field is accepted.
  for (const gxdata::DTUP_Record& row : rows) {
    GLO::INDICE = row.INDICEHIJO.clipped();
    // Besides rejecting unknown names, this call loads the child's DTR row, which activate() needs
    // below.
    if (brix::VERDTR(GLO::INDICE.clipped()).blank()) continue;
    if (!inTransaction(row.COMPANIA.view(), GLO::INDICE.view())) continue;
    const int child = dimensionNamed(GLO::INDICE.view());
    if (child < 0) continue;
    // The child's current value is replaced without asking, and when two rows name the same child
    // the last one wins. Settling it keeps unknownTyped() from questioning a value the user did
    // not type.
    value(child) = row.CODIGOHIJO.clipped();
    settled_[child] = value(child);
    activate(GLO::INDICE.view());
  }
}

bool ItemDimensions::inTransaction(std::string_view company, std::string_view index) const {
  for (const TransactionDimension& d : transaction_)
    if (d.row.COMPANIA == company && d.row.TRANS == transactionCode_.view() &&
        d.row.INDICE == index)
      return true;
  return false;
}

}  // namespace pavrq
