// ListHeaderSort: setting up, the column lookups, Reset and Dispose, the overridable operations
// and building the order. The events are in list_header_sort_events.cpp.
#include "pavrq/listsort/list_header_sort.h"

#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/window/keys.h"

namespace pavrq {

std::string headerSortRegionUse(std::string_view listUse) {
  if (!listUse.empty() && listUse.front() == '?') listUse.remove_prefix(1);
  return "?HeaderSort:" + std::string(listUse);
}

// --- Setting up and taking down. ---

void ListHeaderSort::Init(RowList& rows, rt::Window& window, rt::ControlId list,
                          const classlib::BrowseView* view, const db::Key* pk) {
  if (REGIONCONTROL != rt::kNoControl) return;
  const rt::Control* lc = window.get(list);
  // A header sort over a control the window does not have is a mistake in the procedure.
  assert(lc && lc->kind == rt::ControlKind::List && "the header sort's list is not a list");
  if (!lc) return;

  window_ = &window;
  QUEUELISTHEADER.clear();
  QUEUELISTSORT.clear();
  rt::Control region = rt::Control::region(headerSortRegionUse(lc->use), rt::Rect{0, 0, 1, 1});
  region.visible = false;
  // The region sits where the list does, so it is shown only with the list's tab.
  REGIONCONTROL = window.add(std::move(region), lc->parent);
  outerBevel_ = innerBevel_ = Bevel::Flat;
  shiftedColumn_ = 0;

  LISTQUEUE = &rows;
  LISTCONTROL = list;
  LASTKEYCODE = rt::kMouseLeft;
  NOCASE = true;
  DISABLENONVIEWCOLUMNS = true;
  if (view) VIEW = view;
  if (pk) PK = pk;
  SORTORDER = PREVSORTORDER = 0;
  MOUSEREGIONSTATUS = 0;

  const rt::ListModel& m = window.at(list).list;
  for (int n = 1; m.hasColumn(n); ++n) {
    SavedHeader saved;
    saved.LISTHEADERTEXT = m.headerText(n);
    saved.FIELDNO = fieldNoOf(n);
    QUEUELISTHEADER.add(saved);
  }
  window.at(list).alertKeys.insert(rt::kMouseLeft);
}

void ListHeaderSort::AddAlerts() {
  if (!window_) return;
  window_->alert(rt::kShiftMouseLeft);
  window_->alert(rt::kCtrlMouseLeft);
}

void ListHeaderSort::Reset() {
  restoreHeaders();
  PREVSORTORDER = 0;
  QUEUELISTSORT.clear();
}

void ListHeaderSort::Dispose() {
  if (window_ && REGIONCONTROL != rt::kNoControl) {
    drawRaised();  // a window closed in the middle of a press keeps no shifted header
    restoreHeaders();
    window_->destroy(REGIONCONTROL);
  }
  QUEUELISTHEADER.clear();
  QUEUELISTSORT.clear();
  REGIONCONTROL = rt::kNoControl;
  MOUSEREGIONSTATUS = 0;
}

// --- The overridable operations. ---

std::string ListHeaderSort::SortTerm(std::string_view picture, std::string_view label,
                                     std::string_view sign) {
  const std::string kind = rt::upper(picture.substr(0, kPictureExamined));
  const char code = kind.size() > 1 && kind[0] == '@' ? kind[1] : '\0';
  const bool plain = code == 'N' || code == 'T' || code == 'D' || code == 'E';
  std::string term(sign);
  if (NOCASE && !plain) {
    term += "UPPER(";
    term += label;
    term += ")";
  } else {
    term += label;
  }
  return term;
}

void ListHeaderSort::ApplyOrder(std::string_view) {}

bool ListHeaderSort::IsViewColumn(std::string_view label) {
  if (label.empty()) return false;
  if (!VIEW || !DISABLENONVIEWCOLUMNS) return true;
  for (const classlib::BrowseView::Field& f : VIEW->fields()) {
    // The label as the table gives it, read into 100 characters.
    rt::Text<100> fieldLabel;
    fieldLabel = f.table->decl().label(f.column);
    if (rt::upper(fieldLabel.view()) == rt::upper(label)) return true;
  }
  return false;
}

// --- Column lookups. ---

rt::Control* ListHeaderSort::listControl() const {
  return window_ ? window_->get(LISTCONTROL) : nullptr;
}

rt::ListModel* ListHeaderSort::listModel() const {
  rt::Control* c = listControl();
  return c ? &c->list : nullptr;
}

int ListHeaderSort::fieldNoOf(int n) const {
  const rt::ListModel* m = listModel();
  const rt::Column* c = m ? m->column(n) : nullptr;
  if (!c) return 0;
  return c->fieldNo != 0 ? c->fieldNo : n;
}

const ListHeaderSort::SavedHeader* ListHeaderSort::savedEntry(int n) const {
  const int fieldNo = fieldNoOf(n);
  if (fieldNo == 0) return nullptr;
  for (const SavedHeader& saved : QUEUELISTHEADER)
    if (saved.FIELDNO == fieldNo) return &saved;
  return nullptr;
}

std::string ListHeaderSort::fieldLabelOf(int n) const {
  if (n == 0 || !LISTQUEUE || !savedEntry(n)) return {};
  return rt::upper(LISTQUEUE->fieldLabel(fieldNoOf(n)));
}

std::string ListHeaderSort::savedHeaderText(int n) const {
  const SavedHeader* saved = savedEntry(n);
  return saved ? std::string(saved->LISTHEADERTEXT.clipped()) : std::string();
}

void ListHeaderSort::restoreHeaders() {
  rt::ListModel* m = listModel();
  if (!m) return;
  for (int n = 1; m->hasColumn(n); ++n)
    if (const SavedHeader* saved = savedEntry(n)) m->setHeaderText(n, saved->LISTHEADERTEXT.str());
}

// --- Building and applying the order. ---

namespace {

// Appends a term after a "," unless the expression would grow past its limit.
void appendTerm(std::string& expression, std::string_view term) {
  const size_t comma = expression.empty() ? 0 : 1;
  if (expression.size() + comma + term.size() > ListHeaderSort::kMaxExpression) return;
  if (comma) expression += ',';
  expression += term;
}

}  // namespace

void ListHeaderSort::applyHeaderSort() {
  rt::ListModel* m = listModel();
  if (!m || SORTORDER == 0) return;
  const rt::Column* clicked = m->column(SORTORDER);
  if (!clicked || clicked->width == 0) {
    SORTORDER = static_cast<int16_t>(std::abs(PREVSORTORDER));
    return;
  }

  restoreHeaders();
  std::string expression;
  std::vector<std::string> terms;
  const size_t k = QUEUELISTSORT.size();
  for (size_t i = 0; i < k; ++i) {
    const SortColumn& sorted = QUEUELISTSORT[i];
    const int n = sorted.LISTSORTCOLUMN;
    const char* sign = sorted.descending() ? "-" : "+";
    std::string mark = savedHeaderText(n) + "[" + sign;
    if (k > 1) mark += std::to_string(i + 1);
    mark += "]";
    rt::Text<512> header;
    header = mark;
    m->setHeaderText(n, header.str());

    const rt::Column* c = m->column(n);
    const std::string picture = c ? c->picture : std::string();
    terms.push_back(SortTerm(picture, fieldLabelOf(n), sign));
    appendTerm(expression, terms.back());
  }

  // The primary key ends the order, so that it is total. A component counts as covered only
  // by a term naming it plainly: a text column sorted through UPPER( ) does not tell apart
  // values that differ in case, so its component is appended as well.
  if (PK && PK->table) {
    for (const db::KeyPart& part : PK->parts) {
      const std::string label = rt::upper(PK->table->label(part.column));
      bool covered = false;
      for (const std::string& term : terms) {
        const std::string t = rt::upper(term);
        if (t == "+" + label || t == "-" + label) covered = true;
      }
      if (!covered) appendTerm(expression, (part.descending ? "-" : "+") + label);
    }
  }

  ApplyOrder(expression);
  if (LISTQUEUE) LISTQUEUE->sort(expression);
}

}  // namespace pavrq
