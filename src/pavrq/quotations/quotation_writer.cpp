#include "pavrq/quotations/quotation_writer.h"

#include <cstdio>
#include <string>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "pavrq/core/frame.h"
#include "pavrq/requisitions/internal_key.h"
#include "runtime/date.h"
#include "runtime/window/display.h"

namespace pavrq::quotations {

namespace {

constexpr const char* kPrefix = "CTZ";
constexpr const char* kNoConsecutive = "Revise Consecutivos para Prefijo ";
constexpr const char* kNoConsecutiveCaption = " Revise GCSP";
constexpr const char* kMissingAssignment = "Revise RQUZ Referencias cruzadas";
constexpr int kDaysToAnswer = 30;

rt::Text<4> itemNumber(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d", n);
  return rt::Text<4>(b);
}

bool keyTaken(const rt::Text<40>& key) {
  gxdata::CTZ_Table CTZ;  // its own manager: the thread's CTZ buffer is being filled
  CTZ.CNSCTZ = key;
  return CTZ.get(CTZ.CTZLLAVE0).ok();
}

}  // namespace

void QuotationWriter::start() {
  ++sequence_;
  GLO::PREFIJOCNS = kPrefix;
  number_ = brix::OGENGCSS(GLO::PREFIJOCNS.clipped(), "1", "");
  if (number_.blank()) {
    rt::message(kNoConsecutive + std::string(GLO::PREFIJOCNS.clipped()), kNoConsecutiveCaption,
                rt::Icon::Exclamation);
    number_ = std::to_string(rt::today()) + std::to_string(rt::clockNow());
  }
  // Two runs in the same hundredth of a second would make the same key: the sequence moves on
  // to the next key nobody holds (the run's tables are locked, so none can take it meanwhile).
  key_ = requisitionKey(std::to_string(sequence_));
  while (keyTaken(key_)) key_ = requisitionKey(std::to_string(++sequence_));
}

void QuotationWriter::item(const std::string& requisitionNumber) {
  (void)requisitionNumber;
  const auto& RQUZ = gxdata::RQUZ();
  const auto& RQUI = gxdata::RQUI();
  auto& CTZI = gxdata::CTZI();
  CTZI.clear();
  CTZI.CNSCTZ = key_;
  CTZI.ITEM_CTZ = itemNumber(itemCounter_);
  CTZI.ARTICULO = RQUZ.ARTICULO;
  CTZI.DESCRIPCION = RQUI.DESCRIPCION;
  CTZI.UNDCIAL = RQUI.UNDCIAL;
  CTZI.Q_SOLICITADA = RQUI.Q_SOLICITADA;
  CTZI.ESTADO = "";
  CTZI.CNSRQU = RQUI.CNSRQU;
  CTZI.ITEM_RQU = RQUI.ITEM_RQU;
  if (const db::Status st = CTZI.insert(); !st.ok()) writeFailed(st, "ERROR CTZI");
  written_.push_back(
      {RQUZ.CNSRQU, RQUZ.ITEM_RQU, RQUZ.IDTERCERO, RQUZ.ARTICULO, key_, itemNumber(itemCounter_)});
  ++itemCounter_;
}

void QuotationWriter::finish(const gxdata::RQUZ_Record& first) {
  auto& CTZ = gxdata::CTZ();
  CTZ.clear();
  CTZ.CNSCTZ = key_;
  CTZ.COMPANIA = GLO::CIAUSR;
  CTZ.BODEGA = GLO::BODEGA;
  CTZ.NRO_CTZ = number_;
  CTZ.IDTERCERO = first.IDTERCERO;
  CTZ.VIA = first.VIA;
  CTZ.COMPRADOR = first.COMPRADOR;
  CTZ.F_COTIZACION = rt::today();
  CTZ.F_VENCE = rt::addDays(rt::today(), kDaysToAnswer);
  CTZ.ESTADO = " ";
  CTZ.TIPO_REQ = first.TIPO_REQ;
  if (const db::Status st = CTZ.insert(); !st.ok()) writeFailed(st, "ERROR CTZ");
  itemCounter_ = 1;
}

void QuotationWriter::linkAssignments() {
  auto& RQUZ = gxdata::RQUZ();
  for (const WrittenItem& w : written_) {
    // The assignment is named by its key and given its link without being read again (the run
    // read it, and holds the table): an assignment gone meanwhile is told and passed by. The
    // link alone is written, so the assignment's indexes, over neither column, stay as they are.
    RQUZ.clear();
    RQUZ.CNSRQU = w.CNSRQU;
    RQUZ.ITEM_RQU = w.ITEM_RQU;
    RQUZ.ARTICULO = w.ARTICULO;
    RQUZ.IDTERCERO = w.IDTERCERO;
    RQUZ.CNSCTZ = w.CNSCTZ;
    RQUZ.ITEM_CTZ = w.ITEM_CTZ;
    RQUZ.forgetRow();
    const db::Status st = RQUZ.update({"CNSCTZ", "ITEM_CTZ"});
    if (st.code() == db::Code::NotFound) {
      rt::message(kMissingAssignment);
      continue;
    }
    if (!st.ok()) {
      // The run is rolled back in the end; the user is told why once, here.
      failed_ = true;
      core::stopMessage(st.text());
    }
  }
  written_.clear();
}

void QuotationWriter::writeFailed(const db::Status& status, const char* what) {
  failed_ = true;
  // The user may end the application at the first message; the second then never shows.
  if (core::stopMessage(status.text())) core::stopMessage(what);
}

}  // namespace pavrq::quotations
