/*
 * Binds header sorting to browse lists: a click's order expression reaches the browse through
 * ApplyOrder, then BrowseRows sorts the loaded page by the same expression. The component owns the
 * sorts and relays window events to them. A sort takes no event until open has run InitBrowse.
 */
#include "pavrq/listsort/browse_header_sort.h"

#include "classlib/view_names.h"

namespace pavrq {

void BrowseRows::sort(std::string_view expression) {
  std::vector<classlib::ViewRow>& records = list_.view().rows();
  // The list shows one row per record of the page; anything else is no page to sort.
  if (records.size() != model().rows.size()) return;
  // One permutation is applied to both records and shown rows, which is why their counts must
  // match.
  const std::vector<size_t> order = sortedOrder(expression);
  permute(records, order);
  reorderModel(order);
}

void BrowseHeaderSort::InitBrowse() {
  Init(rows_, manager_.window(), list_.control(), &list_.view(), list_.view().primaryKey());
}

void BrowseHeaderSort::OrderSelected() {
  const int order = list_.view().order();
  if (order == recordedOrder_) return;
  // Reset restores headers and forgets sorted columns without re-reading the list. Moving from
  // order 0 to 2 resets once; later calls with 2 return early.
  Reset();
  recordedOrder_ = order;
}

void BrowseHeaderSort::ApplyOrder(std::string_view expression) {
  // An order the database refuses leaves the list as it was; the header sort shows no message.
  if (!expression.empty()) {
    (void)list_.applyOrder(expression);
    return;
  }
  (void)list_.resetSort();
  list_.reset(true);
}

bool BrowseHeaderSort::IsViewColumn(std::string_view label) {
  if (!ListHeaderSort::IsViewColumn(label)) return false;
  return !DISABLENONVIEWCOLUMNS || classlib::labelColumn(list_.view().table(), label) >= 0;
}

BrowseHeaderSort& HeaderSortComponent::add(classlib::BrowseList& list) {
  return add(std::make_unique<BrowseHeaderSort>(manager_, list));
}

BrowseHeaderSort& HeaderSortComponent::add(std::unique_ptr<BrowseHeaderSort> sort) {
  sorts_.push_back(std::move(sort));
  return *sorts_.back();
}

void HeaderSortComponent::open() {
  for (const auto& s : sorts_) {
    s->InitBrowse();
    s->AddAlerts();
  }
}

void HeaderSortComponent::ask() {
  for (const auto& s : sorts_) s->OrderSelected();
}

classlib::Level HeaderSortComponent::takeEvent(const rt::Event& e) {
  for (const auto& s : sorts_)
    if (s->TakeEvent(e)) return classlib::Level::Notify;
  return classlib::Level::Benign;
}

void HeaderSortComponent::kill() {
  // The sorts stay in sorts_ after Dispose, so a later open can set them up again.
  for (const auto& s : sorts_) s->Dispose();
}

}  // namespace pavrq
