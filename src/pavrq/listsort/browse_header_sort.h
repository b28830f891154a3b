// The column-header sort of a browse list, ready for a procedure: BrowseHeaderSort is a
// ListHeaderSort over a classlib::BrowseList, and HeaderSortComponent runs one for each list
// of a window. A procedure with two lists needs this much:
//
//   pavrq::HeaderSortComponent headerSorts_{*this};      // a member of the window manager
//   headerSorts_.add(*requisitions_);                    // in the constructor, per list,
//   headerSorts_.add(*items_);                           // in the order of the lists
//   addComponent(headerSorts_);
//
// The component then does what every browse does for its header sorts: Init and AddAlerts
// when the window opens, each event offered to the lists' sorts in order before the window's
// own handling, Reset when a list changes to another of its designed orders, Dispose when the
// window closes.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/component.h"
#include "classlib/window_manager.h"
#include "pavrq/listsort/list_header_sort.h"
#include "pavrq/listsort/row_list.h"

namespace pavrq {

// The rows of a browse list's page. Sorting moves the page's records together with the rows
// shown, so the highlight and the record behind each row stay together.
class BrowseRows : public RowList {
 public:
  explicit BrowseRows(classlib::BrowseList& list) : list_(list) {}
  rt::ListModel& model() override { return list_.model(); }
  void sort(std::string_view expression) override;

 private:
  classlib::BrowseList& list_;
};

class BrowseHeaderSort : public ListHeaderSort {
 public:
  BrowseHeaderSort(classlib::WindowManager& manager, classlib::BrowseList& list)
      : manager_(manager), list_(list), rows_(list) {}

  classlib::BrowseList& list() { return list_; }

  // Init over the list's rows and control, its view and its main table's primary key.
  void InitBrowse();
  // After the browse has selected a designed order: a number other than the one recorded
  // (0 at the start) resets the header sort and is recorded.
  void OrderSelected();

  // A non-empty expression replaces the browse's order, keeping the locator of the order in
  // use (it then positions on the first term); an empty one gives the browse back the order it
  // had and re-reads it.
  void ApplyOrder(std::string_view expression) override;
  // Besides being a field of the view, the label must be one of the main table's columns:
  // only those are in the statement that reads the page, so only those can order it.
  bool IsViewColumn(std::string_view label) override;

 private:
  classlib::WindowManager& manager_;
  classlib::BrowseList& list_;
  BrowseRows rows_;
  int recordedOrder_ = 0;
};

class HeaderSortComponent : public classlib::Component {
 public:
  explicit HeaderSortComponent(classlib::WindowManager& manager) : manager_(manager) {}

  // Sorts `list` by its column headers; lists are served in the order they are added.
  BrowseHeaderSort& add(classlib::BrowseList& list);
  // The same with a procedure's own subclass (one that adds to ApplyOrder, say).
  BrowseHeaderSort& add(std::unique_ptr<BrowseHeaderSort> sort);
  const std::vector<std::unique_ptr<BrowseHeaderSort>>& sorts() const { return sorts_; }

  // --- Component. ---
  void open() override;
  void ask() override;
  // The first sort that claims the event ends the window's handling of it.
  classlib::Level takeEvent(const rt::Event& e) override;
  void kill() override;

 private:
  classlib::WindowManager& manager_;
  std::vector<std::unique_ptr<BrowseHeaderSort>> sorts_;
};

}  // namespace pavrq
