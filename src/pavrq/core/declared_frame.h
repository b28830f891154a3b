// The frame of a declared procedure: builds the window from the declaration's controls, gives
// the frame its field list and restrictable controls from the controls' flags, wires each list
// (view, buttons, form, header sort, orders, range, filter, locator, the list it follows),
// handles the code fields and maps child numbers to procedures. Frame::init checks every label
// the declaration names before anything else.
//
//   class FrmVIAWindow : public core::Declared<classlib::FormManager, Vars> {
//    public:
//     FrmVIAWindow() : Declared(kFrmVIA, {gxdata::VIA()}, gxdata::VIA()) {}
//   };
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/form_fields.h"
#include "classlib/view.h"
#include "gxdata/request.h"
#include "pavrq/core/frame.h"
#include "pavrq/core/procedure.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "runtime/window/display.h"

namespace pavrq::core {

// What a form says of a code the user typed that has no row: its value and the field's prompt.
inline std::string unknownCode(std::string_view value, std::string_view prompt) {
  return "El valor \"" + std::string(value) + "\" del campo " + std::string(prompt) + " no existe";
}

template <class Manager, class Vars>
class Declared : public Frame<Manager> {
 public:
  using Decl = Declaration<Vars>;

  // `args` follow the title in the manager's constructor (a form's table).
  template <class... Args>
  Declared(const Decl& d, Vars vars, Args&&... args)
      : Frame<Manager>(d.identity.procedureName, d.identity.title, std::forward<Args>(args)...),
        decl_(d),
        vars_(vars) {
    build();
  }

  const Decl& declaration() const { return decl_; }

  // The list (its view) of a declared list's use label.
  classlib::BrowseList& list(std::string_view use) { return *lists_.at(listIndex(use)); }
  classlib::BrowseView& view(std::string_view use) { return *views_.at(listIndex(use)); }

  classlib::Level takeAccepted(rt::ControlId control) override {
    for (const OrderControl& o : orderEntries_) {
      if (o.control != control) continue;
      (void)lists_[o.list]->locate(this->window().at(control).screen);
      return classlib::Level::Notify;
    }
    for (size_t i = 0; i < codes_.size(); ++i) {
      const CodeFieldDecl<Vars>& c = decl_.codes[i];
      if (c.applies && !c.applies(vars_)) continue;
      if (control == codes_[i].field) return takeCode(i);
      if (control == codes_[i].button) return pressLookup(i);
    }
    return Frame<Manager>::takeAccepted(control);
  }

  // Choosing a tab that an order names shows its list in that order; the same order again
  // keeps a header sort in force.
  classlib::Level takeFieldEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::TabChanged && !orderTabs_.empty()) {
      const rt::ControlId shown = this->window().at(e.control).selectedTab;
      for (const OrderControl& o : orderTabs_) {
        if (o.control != shown) continue;
        classlib::BrowseList& l = *lists_[o.list];
        if (l.view().order() != o.order) (void)l.setOrder(o.order);  // a failure was shown
        return classlib::Level::Notify;
      }
    }
    return Frame<Manager>::takeFieldEvent(e);
  }

  std::function<void()> childProcedure(int number) override {
    for (const ChildDecl& c : decl_.children)
      if (c.number == number) return c.procedure;
    return {};
  }

 protected:
  // After a code field took a value (typed or chosen).
  virtual void codeAccepted(const CodeFieldDecl<Vars>& code) { (void)code; }

  // Reads the code's row by its key; a code without a row clears the buffer when the row
  // says so.
  bool readCode(const CodeFieldDecl<Vars>& c) {
    if (findCode(c)) return true;
    if (c.clearWhenMissing) c.table(vars_).clear();
    return false;
  }
  // Reads the code's row by its key; without one the buffer keeps the key values, so that a
  // lookup opens at the code.
  bool findCode(const CodeFieldDecl<Vars>& c) {
    c.putKey(vars_);
    db::Table& t = c.table(vars_);
    const db::Key* key = t.decl().key(c.key);
    return key && t.get(*key).ok();
  }
  // The code row of `field` that applies now; nullptr for none.
  const CodeFieldDecl<Vars>* codeOf(std::string_view field) {
    for (const CodeFieldDecl<Vars>& c : decl_.codes)
      if (c.field == field && (!c.applies || c.applies(vars_))) return &c;
    return nullptr;
  }

  Vars& vars() { return vars_; }

  // For a form's completion: every code field the user typed or changed since the window
  // opened must have its row (a lookup cancelled leaves the typed code in the field). The
  // first that has none is told, gets the focus, and the answer is false. A code stored
  // before and left alone is not read again: its row may have gone since.
  // A code the procedure filled itself from a row it read (the article's supply group): like a
  // stored one, completion does not read it again unless the user changes it.
  void settleCode(std::string_view field) {
    for (size_t i = 0; i < opened_.size(); ++i)
      if (decl_.codes[i].field == field) opened_[i] = decl_.codes[i].code(vars_).clipped();
  }

  bool typedCodesExist() {
    rt::Window& w = this->window();
    for (size_t i = 0; i < codes_.size(); ++i) {
      const CodeFieldDecl<Vars>& c = decl_.codes[i];
      if (c.applies && !c.applies(vars_)) continue;
      const std::string_view now = c.code(vars_).clipped();
      if (now.empty() || now == opened_[i] || findCode(c)) continue;
      rt::message(unknownCode(now, classlib::promptOf(w, codes_[i].field)), w.title(),
                  rt::Icon::Exclamation);
      w.select(codes_[i].field);
      return false;
    }
    return true;
  }

  classlib::Level beforeSetup() override {
    opened_.clear();
    for (const CodeFieldDecl<Vars>& c : decl_.codes) opened_.emplace_back(c.code(vars_).clipped());
    if (!decl_.identity.insertTitle.empty() || !decl_.identity.changeTitle.empty())
      setTitleByRequest(this->window(), this->request(), decl_.identity.insertTitle.c_str(),
                        decl_.identity.changeTitle.c_str());
    for (size_t i = 0; i < decl_.lists.size(); ++i) {
      const ListDecl<Vars>& l = decl_.lists[i];
      classlib::BrowseView& v = *views_[i];
      db::Table& t = l.table(vars_);
      for (const OrderDecl& o : l.orders)
        v.addOrder(t.decl().key(o.key), o.locator, o.locatorField);
      if (l.prime) l.prime(vars_);
      if (l.range > 0) v.setRange(l.range);
      if (!l.filter.empty()) (void)v.setFilter(l.filter);  // checked by the declaration's test
      if (!l.follows.empty()) {
        std::function<void(Vars&)> prime = l.prime;
        lists_[i]->follow(list(l.follows), [this, prime] {
          if (prime) prime(vars_);
        });
      }
    }
    return Frame<Manager>::beforeSetup();
  }

  std::vector<std::string> namedLabels() const override {
    std::vector<std::string> named = labelProblems(decl_);
    // Keys and locator fields of the lists, by their tables.
    for (const ListDecl<Vars>& l : decl_.lists) {
      db::Table& t = l.table(const_cast<Vars&>(vars_));
      for (const OrderDecl& o : l.orders) {
        if (!t.decl().key(o.key)) named.push_back(t.decl().name() + " key " + o.key);
        if (!o.locatorField.empty() && t.decl().columnIndex(o.locatorField) < 0)
          named.push_back(o.locatorField);
      }
    }
    for (const CodeFieldDecl<Vars>& c : decl_.codes) {
      db::Table& t = c.table(const_cast<Vars&>(vars_));
      if (!t.decl().key(c.key)) named.push_back(t.decl().name() + " key " + c.key);
    }
    return named;
  }

 private:
  struct CodeControls {
    rt::ControlId field = rt::kNoControl, button = rt::kNoControl;
  };
  // A tab or entry field that an order of a list names.
  struct OrderControl {
    rt::ControlId control = rt::kNoControl;
    size_t list = 0;
    int order = 0;  // 1-based, as the view numbers its orders
  };

  void build() {
    rt::Window& w = this->window();
    for (const ControlDecl<Vars>& c : decl_.controls) {
      if (c.kind == SpecKind::List) {
        addListControl(w, c);
      } else {
        addSpecControl(w, c.kind, c.use.c_str(), c.text.c_str(), c.picture.c_str(), c.tip.c_str(),
                       c.parent.c_str(), c.bind ? c.bind(vars_) : rt::Binding(), c.entries);
      }
    }
    std::vector<std::string> restricted;
    for (const ControlDecl<Vars>& c : decl_.controls) {
      if (c.flags & kSettings) this->addField(c.use, decl_.settingsPrefix);
      if (c.flags & kRestricted) restricted.push_back(c.use);
    }
    if (!decl_.restrictable.empty())
      restricted.assign(decl_.restrictable.begin(), decl_.restrictable.end());
    this->setControls(std::move(restricted));

    bool sorted = false;
    for (const ListDecl<Vars>& l : decl_.lists) {
      views_.push_back(std::make_unique<classlib::BrowseView>(l.table(vars_)));
      lists_.push_back(std::make_unique<classlib::BrowseList>(*this, l.use, *views_.back()));
      classlib::BrowseList& list = *lists_.back();
      list.setButtons(l.buttons, l.form);
      if (l.pageSize > 0) list.setPageSize(l.pageSize);
      if (!l.entryLocator.empty()) list.setEntryLocator(l.entryLocator);
      if (l.headerSort) {
        if (!sorts_) sorts_ = std::make_unique<HeaderSortComponent>(*this);
        sorts_->add(list);
        sorted = true;
      }
    }
    // The sorts see every event before the lists do.
    if (sorted) this->addComponent(*sorts_);
    for (size_t i = 0; i < lists_.size(); ++i) {
      this->addComponent(*lists_[i]);
      this->addList(*lists_[i], decl_.lists[i].buttons);
    }
    for (const CodeFieldDecl<Vars>& c : decl_.codes)
      codes_.push_back({w.idOf(c.field), c.button.empty() ? rt::kNoControl : w.idOf(c.button)});
    for (size_t i = 0; i < decl_.lists.size(); ++i) {
      const Rows<OrderDecl>& orders = decl_.lists[i].orders;
      for (size_t k = 0; k < orders.size(); ++k) {
        const int order = static_cast<int>(k) + 1;
        if (!orders[k].tab.empty()) orderTabs_.push_back({w.idOf(orders[k].tab), i, order});
        if (!orders[k].entry.empty()) orderEntries_.push_back({w.idOf(orders[k].entry), i, order});
      }
    }
  }

  void addListControl(rt::Window& w, const ControlDecl<Vars>& c) {
    const rt::ControlId parent = c.parent.empty() ? rt::kNoControl : w.idOf(c.parent);
    std::vector<rt::Column> columns;
    std::vector<rt::ColumnGroup> groups;
    for (const ListDecl<Vars>& l : decl_.lists) {
      if (l.use != c.use) continue;
      for (const ColumnDecl& col : l.columns)
        columns.push_back(rt::column(col.header, col.picture, col.width, col.field, col.justify));
      groups = l.groups;
    }
    rt::Control list = rt::Control::listBox(c.use, std::move(columns));
    list.list.groups = std::move(groups);
    list.tip = c.tip;
    w.add(std::move(list), parent);
  }

  size_t listIndex(std::string_view use) const {
    for (size_t i = 0; i < decl_.lists.size(); ++i)
      if (decl_.lists[i].use == use) return i;
    return decl_.lists.size();  // out of range: at() throws
  }

  // Leaving a code field: a blank one is accepted unless it is required; a code without a row
  // opens the lookup, and a cancelled lookup puts the user back on the field.
  classlib::Level takeCode(size_t i) {
    const CodeFieldDecl<Vars>& c = decl_.codes[i];
    rt::Window& w = this->window();
    if (c.code(vars_).blank() && !w.at(codes_[i].field).required) return classlib::Level::Benign;
    if (!findCode(c)) {
      if (!lookUp(c)) {
        w.select(codes_[i].field);
        return classlib::Level::Notify;
      }
      c.copyBack(vars_);
    }
    codeAccepted(c);
    w.display();
    return classlib::Level::Benign;
  }

  // A "..." button: the lookup starts from the field's value.
  classlib::Level pressLookup(size_t i) {
    const CodeFieldDecl<Vars>& c = decl_.codes[i];
    rt::Window& w = this->window();
    w.update();
    c.putKey(vars_);
    if (lookUp(c)) c.copyBack(vars_);
    codeAccepted(c);
    w.display();
    return classlib::Level::Benign;
  }

  // Runs the code's lookup with the select request; true when the user chose a row, which is
  // then in the table's buffer.
  bool lookUp(const CodeFieldDecl<Vars>& c) {
    if (c.lookup) return callWithRequest(c.lookup, gxdata::kSelect) == gxdata::kCompleted;
    return this->run(c.child, classlib::request::kSelect) == classlib::response::kCompleted;
  }

  const Decl& decl_;
  Vars vars_;
  std::vector<std::unique_ptr<classlib::BrowseView>> views_;
  std::vector<std::unique_ptr<classlib::BrowseList>> lists_;
  std::unique_ptr<HeaderSortComponent> sorts_;
  std::vector<CodeControls> codes_;
  std::vector<OrderControl> orderTabs_, orderEntries_;
  std::vector<std::string> opened_;  // each code field's value when the window opened
};

}  // namespace pavrq::core
