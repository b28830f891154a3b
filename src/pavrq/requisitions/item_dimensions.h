// The ten cost-allocation dimensions of a requisition item on the item form's tab
// "Referencias": which of them the requisition transaction carries (TRR), where their values
// live (DTS general, DTX per company, by the DTR flag), the description of each value, and the
// dimensions a value decides (DTUP, one level per accepted value).
//
// While the transaction has no dimension rows the ten fields are free text: nothing typed in
// them is checked and their buttons do nothing. Otherwise only the dimensions of the
// transaction are enabled, and each of them is required.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "classlib/level.h"
#include "db/status.h"
#include "gxdata/tables/rqui.h"
#include "gxdata/tables/trr.h"
#include "runtime/text.h"
#include "runtime/window/window.h"

namespace pavrq {

// One dimension the form knows: the index (name) that drives it, compared without regard to
// case, the item field it fills and its controls.
struct DimensionSpec {
  const char* name;
  rt::Text<20> gxdata::RQUI_Record::*field;
  const char* fieldUse;  // "?RQUI:CCOSTO"; its prompt is "?RQUI:CCOSTO:Prompt"
  const char* prompt;    // "Ccosto :"
  const char* tip;
  const char* button;       // the "..." lookup
  const char* description;  // the display-only description of the value
};

inline constexpr int kDimensionCount = 10;

// The value field's picture, the description's, and the button's text of every dimension.
inline constexpr const char* kDimensionValuePicture = "@s20";
inline constexpr const char* kDimensionDescriptionPicture = "@s35";
inline constexpr const char* kDimensionLookupText = "...";

// The ten dimensions in window order.
extern const std::array<DimensionSpec, kDimensionCount> kItemDimensions;

// The position in kItemDimensions of the dimension called `name` (case and trailing blanks
// ignored); -1 for a name that is none of the ten.
int dimensionNamed(std::string_view name);

// A dimension of the requisition transaction: its name and its TRR row.
struct TransactionDimension {
  rt::Text<20> name;
  gxdata::TRR_Record row;
};

class ItemDimensions {
 public:
  // Applies the plain rule to a refused TRR statement; false when the user ended the
  // application.
  using SqlFailed = std::function<bool(std::string_view statement, const db::Status& status)>;

  ItemDimensions(gxdata::RQUI_Record& item, SqlFailed plainRule);
  ItemDimensions(const ItemDimensions&) = delete;
  ItemDimensions& operator=(const ItemDimensions&) = delete;

  // The window that holds each dimension's prompt, field, button and description (the item
  // form declares them from kItemDimensions).
  void attach(rt::Window& window);
  // The description of dimension i's value, as the window shows it.
  rt::Text<35>& description(int i) { return state_[i].description; }
  rt::Text<20>& value(int i) { return item_.*(kItemDimensions[i].field); }

  // Before the form accepts input: reads the transaction's dimensions and activates them.
  // False when the TRR statement was refused and the user chose to end the application.
  bool setup();

  // Whether `control` is a dimension field or button.
  bool owns(rt::ControlId control) const;
  // An accepted dimension field or a pressed button. Notify when a value was refused: the
  // focus is back on the field.
  classlib::Level takeAccepted(rt::ControlId control);

  // At completion: the first active dimension whose value the user typed since it was last
  // settled (shown when the form opened, chosen, or found in its table) and that has no row
  // in its table; -1 when there is none. A value left as it was is not read again.
  int unknownTyped();
  rt::ControlId field(int i) const { return controls_[i].field; }

  // The transaction's dimensions that the dimension library knows, in TRR order; a known index
  // that is none of the ten names is listed too.
  const std::vector<TransactionDimension>& transactionDimensions() const { return transaction_; }

 private:
  struct State {
    rt::Text<20> index;  // blank while not active
    uint8_t perCompany = 0;
    rt::Text<35> description;
  };
  struct Controls {
    rt::ControlId prompt = rt::kNoControl, field = rt::kNoControl, button = rt::kNoControl;
  };

  void setUsable(int i, bool usable);
  // Activation by GLO:INDICE: enabled, required, index and flag from the DTR buffer,
  // description of the current value.
  void activate(std::string_view index);
  void describe(int i);
  // Puts index, value (and company) of dimension i into the DTX or DTS buffer; readValue also
  // reads the row, false when there is none.
  void putKey(int i);
  bool readValue(int i);
  // Runs BRWDTX or BRWDTS with the select request; true when the user chose a value.
  bool lookUp(int i);
  void acceptedValue(int i);
  void walkHierarchy();
  bool inTransaction(std::string_view company, std::string_view index) const;

  rt::Window* window_ = nullptr;
  gxdata::RQUI_Record& item_;
  SqlFailed plainRule_;
  std::array<State, kDimensionCount> state_;
  std::array<Controls, kDimensionCount> controls_;
  std::array<rt::Text<20>, kDimensionCount> settled_;  // see unknownTyped()
  rt::Text<20> lastAccepted_;                          // the parent value of the hierarchy walk
  rt::Text<2> transactionCode_;
  std::vector<TransactionDimension> transaction_;
};

}  // namespace pavrq
