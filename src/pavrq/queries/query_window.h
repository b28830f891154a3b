// What the query windows share: their window declared as data (controls in window order and
// the columns of each list), a tab that chooses a list's designed order, entry fields that
// position a list, the header sort of each list, and the small reads every query repeats.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "classlib/window_manager.h"
#include "pavrq/core/frame.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "pavrq/queries/requisition_state.h"
#include "runtime/window/binding.h"
#include "runtime/window/control.h"

namespace pavrq::queries::catalog {

enum class Kind { Sheet, Tab, Group, List, Button, Entry, Display };

struct ControlSpec {
  Kind kind;
  const char* use;
  const char* text;    // tab, group or button text; the prompt of an entry or a display
  const char* parent;  // "" at the top of the window
  const char* picture = "";
  const char* tip = "";
};

struct ColumnSpec {
  const char* header;
  const char* picture;
  int width;  // characters; 0 = carried in the row, not shown
  const char* field;
};

struct ListSpec {
  const char* use;
  std::vector<ColumnSpec> columns;
  std::vector<rt::ColumnGroup> groups{};
};

// Builds the window: each control in order, a list with the columns of its ListSpec, an entry
// or display with the variable `bind` gives for its use label (and a prompt when it has a text).
void buildWindow(rt::Window& w, std::span<const ControlSpec> controls,
                 std::span<const ListSpec> lists,
                 const std::function<rt::Binding(std::string_view use)>& bind);

// Today's period as the stock check takes it: year of four digits, month of two.
struct Period {
  char year[8];
  char month[4];
};
Period currentPeriod();
// Stock on hand of an article of a warehouse this month, over every dimension.
double stockOnHand(std::string_view warehouse, std::string_view article);

// Reads a row by key with the key fields already in the buffer; clears the buffer when the
// row is not there, so that its columns show blank.
void readOrClear(db::Table& table, const db::Key& key);

using classlib::Level;

// A query window: the frame, the header sort of its lists and the tabs and entry fields that
// move them.
class QueryWindow : public core::Frame<classlib::WindowManager> {
 public:
  QueryWindow(const char* procedureName, const char* title)
      : Frame(procedureName, title),
        tests_([this](std::string_view statement, const db::Status& st) {
          return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
        }) {}

 protected:
  // From the assignment in RQUZ's buffer to its purchase order: OCPI and OCP hold the first
  // order item made from its quotation item and its order, or are left clear.
  void followToPurchaseOrder() { tests_.followUp(FollowUpForm::ToOrder); }

  // A list of the window, in the order of the lists; `sorted` lists sort by their headers.
  classlib::BrowseList& addQueryList(std::string_view use, classlib::BrowseView& view,
                                     const char* selectButton = "", bool sorted = true);
  // Registers the lists with the window (after every addQueryList).
  void registerLists();
  // Choosing `tab` shows designed order `order` of `list`.
  void tabOrder(std::string_view tab, classlib::BrowseList& list, int order);
  // Accepting `entry` positions `list` on its text.
  void entryLocator(std::string_view entry, classlib::BrowseList& list);

  Level takeFieldEvent(const rt::Event& e) override;
  Level takeAccepted(rt::ControlId control) override;

 private:
  struct TabOrder {
    rt::ControlId tab;
    classlib::BrowseList* list;
    int order;
  };
  struct EntryLocator {
    rt::ControlId entry;
    classlib::BrowseList* list;
  };
  std::vector<std::unique_ptr<classlib::BrowseList>> lists_;
  HeaderSortComponent headerSorts_{*this};
  std::vector<TabOrder> tabs_;
  std::vector<EntryLocator> locators_;
  StateTests tests_;
};

}  // namespace pavrq::queries::catalog
