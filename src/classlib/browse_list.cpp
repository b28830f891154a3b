#include "classlib/browse_list.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

#include "classlib/error_object.h"
#include "classlib/list_export.h"

namespace classlib {

namespace {
bool isStepKey(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}
bool isListKey(int key) {
  switch (key) {
    case browse_key::kPageUp:
    case browse_key::kPageDown:
    case browse_key::kEnd:
    case browse_key::kHome:
    case browse_key::kInsert:
    case browse_key::kDelete:
    case browse_key::kEnter:
    case browse_key::kExport:
      return true;
    default:
      return false;
  }
}
}  // namespace

BrowseList::BrowseList(WindowManager& manager, std::string_view listUse, BrowseView& view)
    : manager_(manager), view_(view), list_(manager.window().idOf(listUse)) {
  // A list control the window does not have is a mistake in the procedure's window.
  assert(list_ != rt::kNoControl && "the browse's list control is not in the window");
  view_.setCapture([this](ViewRow& row) { cells(row.shown); });
}

rt::ListModel& BrowseList::model() {
  return manager_.window().at(list_).list;
}

void BrowseList::setButtons(BrowseButtons buttons, int childNumber) {
  const rt::Window& w = manager_.window();
  auto id = [&](const std::string& use) { return use.empty() ? rt::kNoControl : w.idOf(use); };
  insertButton_ = id(buttons.insert);
  changeButton_ = id(buttons.change);
  deleteButton_ = id(buttons.remove);
  selectButton_ = id(buttons.select);
  child_ = childNumber;
}

void BrowseList::setEntryLocator(std::string_view entryUse) {
  entryLocator_ = manager_.window().idOf(entryUse);
}

void BrowseList::cells(std::vector<std::string>& out) {
  // The view's own row names answer its main table's fields first, so those are read straight
  // from the buffer; a resolver of the procedure's may answer any name its own way.
  if (names_)
    cells_.row(model().columns, nullptr, *names_, out);
  else
    cells_.row(model().columns, &view_.table(), view_.names(), out);
}

void BrowseList::takeRow(int index) {
  if (index >= 0 && index < static_cast<int>(view_.rows().size())) {
    view_.restore(index);
    return;
  }
  // No row: a blank record inside the range, so that a following list shows nothing stale.
  view_.table().clear();
  view_.primeRange();
}

db::Status BrowseList::fillModel(db::Status read) {
  last_ = read;
  if (!read.ok())
    manager_.errorObject().throwMessage(
        read, "No se pudieron leer los registros de " + view_.table().decl().name());
  rt::ListModel& m = model();
  m.rows.clear();
  for (const ViewRow& r : view_.rows()) m.rows.push_back(rt::ListRow{r.shown, ++serial_});
  return read;
}

int BrowseList::rowCount() const {
  return static_cast<int>(view_.rows().size());
}

void BrowseList::highlight(int row) {
  const int n = rowCount();
  row = std::clamp(row, n > 0 ? 1 : 0, n);
  model().selected = row;
  takeRow(row - 1);
  for (const auto& hook : hooks_) hook();
}

int BrowseList::locatedRow() const {
  return view_.located() >= 0 ? view_.located() + 1 : 1;
}

db::Status BrowseList::show(db::Status read, int row) {
  fillModel(read);
  highlight(row);
  return read;
}

db::Status BrowseList::pageDown() {
  const int keep = selected();
  return show(view_.readPage(Page::Next, pageSize_), keep);
}
db::Status BrowseList::pageUp() {
  const int keep = selected();
  return show(view_.readPage(Page::Previous, pageSize_), keep);
}
db::Status BrowseList::home() {
  return show(view_.readPage(Page::First, pageSize_), 1);
}
db::Status BrowseList::end() {
  db::Status st = fillModel(view_.readPage(Page::Last, pageSize_));
  highlight(rowCount());
  return st;
}
db::Status BrowseList::locate(std::string_view value) {
  takeRow(selected() - 1);
  db::Status st = fillModel(view_.locate(value, pageSize_));
  highlight(locatedRow());
  return st;
}

db::Status BrowseList::reload() {
  const int keep = selected();
  const std::vector<std::string> key =
      keep > 0 ? view_.rows()[keep - 1].key : std::vector<std::string>{};
  db::Status st = fillModel(view_.reload(pageSize_));
  const int found = key.empty() ? -1 : view_.find(key);
  highlight(found >= 0 ? found + 1 : keep);
  return st;
}

void BrowseList::allowStepKeys() {
  if (view_.locator() != LocatorKind::Step) return;
  rt::Control& c = manager_.window().at(list_);
  // The keys go in ascending order, each at the place the one before it left, so the set is
  // searched once per run of keys and not once per key: every list pays this as it opens.
  for (const auto& [from, to] : {std::pair<int, int>{'0', '9'}, {'A', 'Z'}}) {
    auto at = c.alertKeys.lower_bound(from);
    for (int k = from; k <= to; ++k) at = std::next(c.alertKeys.insert(at, k));
  }
}

db::Status BrowseList::setOrder(int n) {
  takeRow(selected() - 1);
  if (db::Status st = view_.setOrder(n); !st.ok()) return last_ = st;
  allowStepKeys();
  db::Status st = fillModel(view_.readAround(pageSize_));
  highlight(locatedRow());
  return st;
}

db::Status BrowseList::applyOrder(std::string_view expression) {
  takeRow(selected() - 1);
  // An order the database cannot read changes nothing; the header sort shows no message.
  if (db::Status st = view_.applyOrder(expression); !st.ok()) return last_ = st;
  db::Status st = fillModel(view_.readAround(pageSize_));
  highlight(locatedRow());
  return st;
}

int BrowseList::selected() const {
  const rt::ListModel& m = manager_.window().at(list_).list;
  return std::clamp(m.selected, 0, static_cast<int>(view_.rows().size()));
}

bool BrowseList::select(int row) {
  if (row < 1 || row > rowCount()) return false;
  highlight(row);
  return true;
}

const ViewRow* BrowseList::selectedRow() const {
  const int s = selected();
  return s > 0 ? &view_.rows()[s - 1] : nullptr;
}

void BrowseList::follow(BrowseList& upper, std::function<void()> prime) {
  prime_ = std::move(prime);
  upper.onNewSelection([this] { refollow(); });
}

void BrowseList::refollow() {
  if (prime_) prime_();
  view_.refreshRange();
  if (opened_) show(view_.readPage(Page::First, pageSize_), 1);
}

std::vector<BrowseAction> BrowseList::popupActions() const {
  std::vector<BrowseAction> out;
  if (!popupMenu) return out;
  const bool rows = selected() > 0;
  if (child_ && insertEnabled) out.push_back(BrowseAction::Insert);
  if (child_ && changeEnabled && rows) out.push_back(BrowseAction::Change);
  if (child_ && deleteEnabled && rows) out.push_back(BrowseAction::Delete);
  if (manager_.request() == request::kSelect && rows) out.push_back(BrowseAction::Select);
  return out;
}

std::vector<rt::PopupEntry> BrowseList::menuEntries() const {
  std::vector<rt::PopupEntry> out;
  for (BrowseAction a : popupActions()) {
    switch (a) {
      case BrowseAction::Insert:
        out.push_back({"Insertar", browse_key::kInsert});
        break;
      case BrowseAction::Change:
        out.push_back({"Cambiar", browse_key::kEnter});
        break;
      case BrowseAction::Delete:
        out.push_back({"Borrar", browse_key::kDelete});
        break;
      case BrowseAction::Select:
        out.push_back({"Seleccionar", browse_key::kEnter});
        break;
      case BrowseAction::Export:
        break;
    }
  }
  out.push_back({"Exportar", browse_key::kExport});
  return out;
}

void BrowseList::ask() {
  if (opened_) model().popup = menuEntries();
}

Level BrowseList::perform(BrowseAction action) {
  const int sel = selected();
  switch (action) {
    case BrowseAction::Export:
      exportList(manager_, *this);
      return Level::Notify;
    case BrowseAction::Insert: {
      if (!insertEnabled || !child_) return Level::Benign;
      view_.table().clear();
      view_.primeRange();
      if (manager_.run(child_, request::kInsert) == response::kCompleted) {
        fillModel(view_.readAround(pageSize_));
        highlight(locatedRow());
      } else {
        takeRow(sel - 1);
      }
      return Level::Notify;
    }
    case BrowseAction::Change:
    case BrowseAction::Delete: {
      const bool change = action == BrowseAction::Change;
      if (!(change ? changeEnabled : deleteEnabled) || !child_ || sel == 0) return Level::Benign;
      return runOnRow(change ? request::kChange : request::kDelete);
    }
    case BrowseAction::Select:
      if (manager_.request() != request::kSelect || sel == 0) return Level::Benign;
      takeRow(sel - 1);
      manager_.close(response::kCompleted);
      return Level::Notify;
  }
  return Level::Benign;
}

Level BrowseList::runOnRow(uint8_t request) {
  const int sel = selected();
  takeRow(sel - 1);
  const std::vector<std::string> where = view_.rows()[sel - 1].orderValues;
  // The form works on the row as the table holds it now.
  if (const db::Key* pk = view_.primaryKey()) {
    if (db::Status st = view_.table().get(*pk); !st.ok()) {
      // Gone meanwhile: the list shows what is there now.
      if (st.code() != db::Code::NotFound)
        manager_.errorObject().throwTableError(view_.table(), "leer");
      reload();
      return Level::Notify;
    }
  }
  if (manager_.run(child_, request) == response::kCompleted) {
    fillModel(view_.readAround(pageSize_, &where));
    highlight(locatedRow());
  } else {
    takeRow(sel - 1);
  }
  return Level::Notify;
}

Level BrowseList::enter() {
  if (manager_.request() == request::kSelect) return perform(BrowseAction::Select);
  // Enter is the change action's key: where changing is switched off it does nothing, as its
  // button and its menu entry do.
  return perform(BrowseAction::Change);
}

Level BrowseList::handleKey(int key) {
  switch (key) {
    case browse_key::kPageDown:
      pageDown();
      break;
    case browse_key::kPageUp:
      pageUp();
      break;
    case browse_key::kHome:
      home();
      break;
    case browse_key::kEnd:
      end();
      break;
    case browse_key::kInsert:
      perform(BrowseAction::Insert);
      break;
    case browse_key::kDelete:
      perform(BrowseAction::Delete);
      break;
    case browse_key::kEnter:
      enter();
      break;
    case browse_key::kExport:
      perform(BrowseAction::Export);
      break;
    default:
      locate(std::string(1, static_cast<char>(key)));
      break;
  }
  return Level::Notify;
}

void BrowseList::open() {
  rt::Control& c = manager_.window().at(list_);
  for (int k : {browse_key::kPageUp, browse_key::kPageDown, browse_key::kEnd, browse_key::kHome,
                browse_key::kInsert, browse_key::kDelete, browse_key::kEnter, browse_key::kExport})
    c.alertKeys.insert(k);
  allowStepKeys();
  // Choosing a row is only offered to a caller that asked for one.
  if (selectButton_ != rt::kNoControl && manager_.request() != request::kSelect)
    manager_.window().at(selectButton_).visible = false;
  if (prime_) {
    prime_();
    view_.refreshRange();
  }
  opened_ = true;
  show(view_.readPage(Page::First, pageSize_), 1);
}

Level BrowseList::takeEvent(const rt::Event& e) {
  if (!opened_) return Level::Benign;
  switch (e.kind) {
    case rt::EventKind::NewSelection: {
      if (e.control != list_) break;
      const int n = static_cast<int>(view_.rows().size());
      if (e.row >= 1 && e.row <= n) {
        select(e.row);
      } else if (n > 0) {
        // Past the last row or before the first: the next or previous page, with the row
        // next to the one that was at the edge highlighted: the first (or last) row that the
        // page did not show before. At the end of the rows the edge row stays highlighted.
        const bool down = e.row > n;
        std::vector<std::vector<std::string>> before;
        for (const ViewRow& r : view_.rows()) before.push_back(r.key);
        fillModel(view_.readPage(down ? Page::Next : Page::Previous, pageSize_));
        const int now = rowCount();
        int row = down ? now : 1;
        for (int i = 0; i < now; ++i) {
          const int at = down ? i : now - 1 - i;
          const auto& key = view_.rows()[at].key;
          if (std::find(before.begin(), before.end(), key) == before.end()) {
            row = at + 1;
            break;
          }
        }
        highlight(row);
      }
      // The procedure sees the new highlight too (it may show values of the row).
      return Level::Benign;
    }
    case rt::EventKind::BeforeAlertKey:
    case rt::EventKind::AlertKey: {
      if (e.control != list_) break;
      const bool step = view_.locator() == LocatorKind::Step && isStepKey(e.key);
      if (!isListKey(e.key) && !step) break;
      return e.kind == rt::EventKind::AlertKey ? handleKey(e.key) : Level::Notify;
    }
    case rt::EventKind::Accepted: {
      if (e.control == rt::kNoControl) break;
      // A button whose action is switched off is still this list's: nothing happens.
      const struct {
        rt::ControlId button;
        BrowseAction action;
      } buttons[] = {{insertButton_, BrowseAction::Insert},
                     {changeButton_, BrowseAction::Change},
                     {deleteButton_, BrowseAction::Delete},
                     {selectButton_, BrowseAction::Select}};
      for (const auto& b : buttons) {
        if (e.control != b.button) continue;
        perform(b.action);
        return Level::Notify;
      }
      if (e.control == entryLocator_) {
        locate(manager_.window().at(entryLocator_).screen);
        return Level::Notify;
      }
      break;
    }
    default:
      break;
  }
  return Level::Benign;
}

void BrowseList::reset(bool) {
  if (opened_) reload();
}

}  // namespace classlib
