// Writing the quotations of a run: a header (CTZ) per quotation with its consecutive number and
// internal key, an item (CTZI) per assignment, and, once every row was read, each assignment
// linked to the item made from it. The caller holds the transaction; any failed write sets the
// error flag, and the caller then rolls the whole run back.
#pragma once

#include <string>
#include <vector>

#include "gxdata/tables.h"
#include "pavrq/quotations/assignment_groups.h"

namespace pavrq::quotations {

class QuotationWriter : public QuotationBuilder {
 public:
  void start() override;
  void item(const std::string& requisitionNumber) override;
  void finish(const gxdata::RQUZ_Record& first) override;

  // Links each written item's assignment to it (RQUZ:CNSCTZ, RQUZ:ITEM_CTZ).
  void linkAssignments();

  bool failed() const { return failed_; }
  // The items written (QRQUZ), in order.
  size_t itemsWritten() const { return written_.size(); }
  int quotationsStarted() const { return sequence_; }

 private:
  // One written item: the assignment's key and the quotation item made from it.
  struct WrittenItem {
    rt::Text<40> CNSRQU;
    rt::Text<4> ITEM_RQU;
    rt::Text<20> IDTERCERO;
    rt::Text<16> ARTICULO;
    rt::Text<40> CNSCTZ;
    rt::Text<4> ITEM_CTZ;
  };
  void writeFailed(const db::Status& status, const char* what);

  std::vector<WrittenItem> written_;
  rt::Text<40> key_;
  rt::Text<16> number_;
  int sequence_ = 0;
  int itemCounter_ = 1;
  bool failed_ = false;
};

}  // namespace pavrq::quotations
