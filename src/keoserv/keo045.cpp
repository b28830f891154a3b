// KEO045: the rights-definition window of a procedure (KEO::PROCESO). The user chooses a group,
// then, per control of the procedure, its restriction and, per field, its caption and flags,
// and whether the restrictions of the procedure are on. "Aceptar" saves every group changed,
// "Cancelar" nothing. A user without add or modify rights on "KEO045" only looks.
#include <string>
#include <vector>

#include "classlib/error_object.h"
#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "keoserv/keo045_model.h"
#include "keoserv/keoserv.h"
#include "keoserv/rights.h"
#include "keoserv/tables/kgrp.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace keoserv {

namespace {

using classlib::Level;

// The flags of a field as the list shows them.
std::string flagWords(const FieldFlags& f) {
  // Joins the names of the flags that are on: hidden and required give "Oculto, Requerido", no
  // flags an empty text.
  std::string words;
  auto add = [&](bool on, const char* word) {
    if (on) words += (words.empty() ? "" : ", ") + std::string(word);
  };
  add(f.hidden, "Oculto");
  add(f.disabled, "Deshabilitado");
  add(f.notRequired, "No requerido");
  add(f.required, "Requerido");
  add(f.disabledOnChange, "Deshabilitado al cambiar");
  return words;
}

// The groups to choose from: the blank group, those of KGRP in code order and the user's own
// when KGRP does not hold it.
std::vector<rt::DropEntry> groupEntries() {
  std::vector<rt::DropEntry> entries{{"(sin grupo)", ""}};
  // A blank own group needs no extra entry, because "(sin grupo)" already stands for it.
  bool haveOwn = KEO::GRUPO.blank();
  auto& KGRP = keoserv::KGRP();
  KGRP.clear();
  // When the table cannot be positioned, the list still offers the blank group and the user's own.
  if (KGRP.set(KGRP.KGRPLLAVE).ok()) {
    while (KGRP.next().ok()) {
      const std::string code(KGRP.GRUPO.clipped());
      // The blank code is in the list already; a second entry with the same value would be
      // ambiguous.
      if (code.empty()) continue;
      haveOwn = haveOwn || KGRP.GRUPO == KEO::GRUPO;
      const std::string description(KGRP.DESCRIPCION.clipped());
      // The shown text comes first, the stored value second: code "A1" with description "Ventas"
      // shows "A1 - Ventas" and yields "A1".
      entries.push_back({description.empty() ? code : code + " - " + description, code});
    }
  }
  // init starts on the user's own group, so the drop list must have an entry for it.
  if (!haveOwn) entries.push_back({std::string(KEO::GRUPO.clipped()), KEO::GRUPO.str()});
  return entries;
}

// Moves settings between the model and the buffers its controls are bound to. The show methods
// copy the selected row's settings into the buffers, takeAccepted copies an accepted value back
// into the model and marks it changed, and the fill methods rebuild the visible rows from the
// model. Tables are written only from takeCompleted, through the model's save.
class RightsWindow : public classlib::WindowManager {
 public:
  RightsWindow(RightsDefinition& model, bool mayChange)
      : WindowManager("Definición de Seguridad"), model_(model), mayChange_(mayChange) {}

  Level init() override {
    rt::Window& w = window();
    w.add(rt::Control::prompt("?Proceso:Prompt", "Procedimiento:"));
    w.add(rt::Control::displayText("?Proceso", model_.procedureName()));
    w.add(rt::Control::prompt("?GRUPO:Prompt", "Grupo:"));
    // Must be set before showGroup runs, since settings() picks the group by this buffer.
    group_ = KEO::GRUPO;
    groupId_ = w.add(rt::Control::dropList("?GRUPO", groupEntries(), rt::Binding::of(group_)));
    flag_ = model_.flag() ? "1" : "0";
    flagId_ = w.add(rt::Control::check("?FLAG", "Restricciones activas en el procedimiento",
                                       rt::Binding::of(flag_), "1", "0"));

    controlsId_ = w.add(rt::Control::listBox(
        "?Controles", {rt::column("Control", "@s41", 24), rt::column("Restricción", "@s30", 24),
                       rt::column("Código", "@s2", 6)}));
    std::vector<rt::DropEntry> codes;
    for (Restriction r : {Restriction::None, Restriction::Disabled, Restriction::Hidden,
                          Restriction::DisabledOnChange})
      codes.push_back({restrictionName(r), restrictionCode(r)});
    w.add(rt::Control::prompt("?CODIGO:Prompt", "Restricción:"));
    codeId_ = w.add(rt::Control::dropList("?CODIGO", codes, rt::Binding::of(code_)));

    fieldsId_ = w.add(rt::Control::listBox(
        "?Campos", {rt::column("Campo", "@s41", 24), rt::column("Tabla", "@s41", 8),
                    rt::column("Título", "@s20", 20), rt::column("Marcas", "@s80", 30)}));
    w.add(rt::Control::prompt("?TITULO:Prompt", "Título:"));
    captionId_ = w.add(rt::Control::entry("?TITULO", "@s20", rt::Binding::of(caption_)));
    hiddenId_ = w.add(rt::Control::check("?OCULTO", "Oculto", rt::Binding::of(hidden_)));
    disabledId_ =
        w.add(rt::Control::check("?DESHABILITADO", "Deshabilitado", rt::Binding::of(disabled_)));
    notRequiredId_ =
        w.add(rt::Control::check("?NOREQUERIDO", "No requerido", rt::Binding::of(notRequired_)));
    requiredId_ = w.add(rt::Control::check("?REQUERIDO", "Requerido", rt::Binding::of(required_)));
    onChangeId_ = w.add(rt::Control::check("?DESHCAMBIO", "Deshabilitado al cambiar",
                                           rt::Binding::of(disabledOnChange_)));

    setOkControl(w.add(rt::Control::button("?OK", "Aceptar")));
    setCancelControl(w.add(rt::Control::button("?Cancel", "Cancelar")));
    if (!mayChange_) {
      w.setTitle("Definición de Seguridad (solo consulta)");
      // The group stays open to choice: looking covers every group.
      for (rt::ControlId id : {flagId_, codeId_, captionId_, hiddenId_, disabledId_, notRequiredId_,
                               requiredId_, onChangeId_})
        w.at(id).readOnly = true;
    }
    // Comes last because it uses the control ids, which are kNoControl until each control has been
    // added.
    showGroup();
    return Level::Benign;
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == groupId_) {
      // The group left behind keeps its edits and changed marks in the model, so going back shows
      // them again and "Aceptar" writes them too.
      showGroup();
    } else if (control == flagId_) {
      model_.setFlag(flag_ == "1");
    } else if (control == codeId_) {
      // Null when no row is selected; there is then nothing to change.
      ControlSetting* c = currentControl();
      // A stored code that means what was chosen stays as it is ("1d" is "1D").
      if (c && restrictionOf(c->code) != restrictionOf(code_)) {
        c->code = code_.clipped();
        // Without this mark save would skip the control.
        c->changed = true;
        fillControls();
      }
    } else if (control == captionId_ || control == hiddenId_ || control == disabledId_ ||
               control == notRequiredId_ || control == requiredId_ || control == onChangeId_) {
      // Whichever of the six controls was accepted, the whole field is rebuilt from all six
      // buffers. That loses nothing, because showField loaded them all when the row was selected.
      if (FieldSetting* f = currentField()) {
        f->caption = caption_.clipped();
        // Passed by position, in an order that differs from the one on the screen: disabled, not
        // required, required, hidden, disabled on change. Swapping two values would compile and
        // store the wrong flag.
        f->flags = FieldFlags{disabled_ != 0, notRequired_ != 0, required_ != 0, hidden_ != 0,
                              disabledOnChange_ != 0};
        f->changed = true;
        fillFields();
      }
    } else {
      // The group, flag and detail controls are handled above; the others, such as the two
      // buttons, keep the base behaviour.
      return WindowManager::takeAccepted(control);
    }
    return Level::Benign;
  }

  Level takeNewSelection(rt::ControlId control) override {
    // Moving to another row loads its values into the editing controls; otherwise the next edit
    // would write the previous row's values into the new one.
    if (control == controlsId_) showControl();
    if (control == fieldsId_) showField();
    return Level::Benign;
  }

  Level takeCompleted() override {
    // A user who only looks closes the window without a save.
    if (!mayChange_) return WindowManager::takeCompleted();
    if (const db::Status st = model_.save(); !st.ok()) {
      // Nothing was written; the window stays open with the user's choices.
      classlib::ErrorObject::fallback().throwMessage(
          st, "No se pudo grabar la seguridad de " + model_.procedureName());
      return Level::Benign;
    }
    return WindowManager::takeCompleted();
  }

 private:
  // The first call for a group reads its settings from the tables, later ones return the same
  // object. References stay valid while other groups are added, because a std::map does not move
  // its elements.
  GroupSettings& settings() { return model_.group(group_.str()); }

  ControlSetting* currentControl() {
    // List rows count from 1 and 0 means none, so row 3 is controls[2]. This relies on
    // fillControls adding one row per control in the same order.
    const int row = window().at(controlsId_).list.selected;
    auto& controls = settings().controls;
    return row >= 1 && row <= static_cast<int>(controls.size()) ? &controls[row - 1] : nullptr;
  }
  FieldSetting* currentField() {
    const int row = window().at(fieldsId_).list.selected;
    auto& fields = settings().fields;
    return row >= 1 && row <= static_cast<int>(fields.size()) ? &fields[row - 1] : nullptr;
  }

  // The selection is set before the rest because showControl and showField read it. A group
  // without controls or fields gets 0, which disables the matching editing controls.
  void showGroup() {
    rt::Window& w = window();
    w.at(controlsId_).list.selected = settings().controls.empty() ? 0 : 1;
    w.at(fieldsId_).list.selected = settings().fields.empty() ? 0 : 1;
    fillControls();
    fillFields();
    showControl();
    showField();
  }

  void fillControls() {
    std::vector<rt::ListRow>& rows = window().at(controlsId_).list.rows;
    rows.clear();
    // A stored "1d" is listed with the name "Deshabilitado" and its code as stored.
    for (const ControlSetting& c : settings().controls)
      rows.push_back({{c.use, restrictionName(restrictionOf(c.code)), c.code}});
  }

  void fillFields() {
    std::vector<rt::ListRow>& rows = window().at(fieldsId_).list.rows;
    rows.clear();
    for (const FieldSetting& f : settings().fields)
      rows.push_back({{f.use, f.prefix, f.caption, flagWords(f.flags)}});
  }

  void showControl() {
    const ControlSetting* c = currentControl();
    // Goes through restrictionOf to get the spelling the drop list knows: a stored "1d" selects
    // "1D" here, while the model keeps "1d".
    code_ = c ? restrictionCode(restrictionOf(c->code)) : "";
    window().at(codeId_).enabled = c != nullptr;
    window().display(codeId_);
  }

  void showField() {
    const FieldSetting* f = currentField();
    // Without a selected field the buffers get default flags and a blank caption, so nothing of an
    // earlier field stays on the screen.
    const FieldFlags flags = f ? f->flags : FieldFlags{};
    caption_ = f ? f->caption : "";
    hidden_ = flags.hidden;
    disabled_ = flags.disabled;
    notRequired_ = flags.notRequired;
    required_ = flags.required;
    disabledOnChange_ = flags.disabledOnChange;
    for (rt::ControlId id :
         {captionId_, hiddenId_, disabledId_, notRequiredId_, requiredId_, onChangeId_}) {
      // Separate from readOnly, which init sets for a user who only looks; selecting a field does
      // not lift that.
      window().at(id).enabled = f != nullptr;
      window().display(id);
    }
  }

  // Owned by KEO045, which must keep it alive while the window runs.
  RightsDefinition& model_;
  const bool mayChange_;
  // The control buffers are members so that they live as long as the window whose controls are
  // bound to them.
  rt::Text<4> group_;
  rt::Text<1> flag_;
  rt::Text<2> code_;
  rt::Text<20> caption_;
  uint8_t hidden_ = 0, disabled_ = 0, notRequired_ = 0, required_ = 0, disabledOnChange_ = 0;
  rt::ControlId groupId_ = rt::kNoControl, flagId_ = rt::kNoControl;
  rt::ControlId controlsId_ = rt::kNoControl, codeId_ = rt::kNoControl;
  rt::ControlId fieldsId_ = rt::kNoControl, captionId_ = rt::kNoControl;
  rt::ControlId hiddenId_ = rt::kNoControl, disabledId_ = rt::kNoControl;
  rt::ControlId notRequiredId_ = rt::kNoControl, requiredId_ = rt::kNoControl;
  rt::ControlId onChangeId_ = rt::kNoControl;
};

}  // namespace

void KEO045(const std::vector<ControlEntry>& controls, const std::vector<FieldEntry>& fields) {
  const std::string procedure(KEO::PROCESO.clipped());
  if (procedure.empty()) {
    rt::message("No se indicó el procedimiento cuya seguridad se define.", "Seguridad",
                rt::Icon::Exclamation);
    return;
  }
  // The frame has checked "KEO045" already; the window checks again because it writes rights.
  const Access access = accessOf(KEO::USUARIO.str(), KEO::APLICACION.str(), "KEO045");
  // Two different refusals: a bad status means the rights could not be read and is reported as an
  // error, an Ok status means the user does not have them.
  if (!access.allowed) {
    if (!access.status.ok())
      classlib::ErrorObject::fallback().throwMessage(access.status,
                                                     "No se pudieron leer los derechos");
    else
      rt::message("No tiene derechos para definir la seguridad de los procedimientos.", "Seguridad",
                  rt::Icon::Exclamation);
    return;
  }
  // Declared before the window, so it is destroyed after it; the window holds a reference to it.
  RightsDefinition model(KEO::APLICACION.str(), procedure, controls, fields);
  // Either the add or the modify right is enough to edit, since saving may insert rows as well as
  // rewrite them.
  RightsWindow window(model, access.rights.A_ADI != 0 || access.rights.A_MOD != 0);
  window.run();
}

}  // namespace keoserv
