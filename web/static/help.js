// The help panel of a window ("Ayuda"): built from the window's own state, so it says what the
// window declares: its title, its fields with their prompts and tips (tab by tab), and the
// keys that work in it.
import { el, plainCaption } from "./dom.js";

const FIELD_KINDS = new Set(["entry", "text", "droplist", "check"]);

// The system's key codes: the key plus 256 with Shift, 512 with Ctrl, 1024 with Alt.
const KEY_NAMES = {
  9: "Tab",
  13: "Enter",
  27: "Esc",
  33: "RePág",
  34: "AvPág",
  35: "Fin",
  36: "Inicio",
  37: "←",
  38: "↑",
  39: "→",
  40: "↓",
  45: "Ins",
  46: "Supr",
};

// What the procedures' own keys do, where it is always the same.
const KEY_USES = {
  1146: "Información del procedimiento",
  1147: "Seguridad del procedimiento",
  13: "Cambia el registro elegido (Seleccionar, si la lista es para elegir)",
  33: "Página anterior",
  34: "Página siguiente",
  35: "Última página",
  36: "Primera página",
  45: "Inserta un registro",
  46: "Borra el registro elegido",
};

export function keyName(code) {
  const base = code & 255;
  let name = KEY_NAMES[base];
  if (!name && base >= 112 && base <= 123) name = `F${base - 111}`;
  if (!name && base >= 32 && base < 127) name = String.fromCharCode(base);
  const mods = [code & 512 ? "Ctrl" : "", code & 1024 ? "Alt" : "", code & 256 ? "Mayús" : ""];
  return [...mods.filter(Boolean), name ?? String(code)].join("+");
}

// The prompt a field is known by: its own ("?X:Prompt"), else the prompt it follows.
function promptsOf(win) {
  const byUse = new Map(win.controls.map((c) => [String(c.use).toLowerCase(), c]));
  const found = new Map();
  let last = null;
  for (const c of win.controls) {
    if (c.kind === "prompt") last = c;
    else if (!FIELD_KINDS.has(c.kind)) continue;
    else {
      const own = byUse.get(`${String(c.use).toLowerCase()}:prompt`);
      const prompt = own ?? (last && last.parent === c.parent ? last : null);
      found.set(c.id, c.kind === "check" ? c.text : (prompt?.text ?? ""));
    }
  }
  return found;
}

function tabOf(win, c) {
  const byId = new Map(win.controls.map((x) => [x.id, x]));
  for (let p = byId.get(c.parent); p; p = byId.get(p.parent)) if (p.kind === "tab") return p;
  return null;
}

function fieldRows(win) {
  const prompts = promptsOf(win);
  const sections = [];
  for (const c of win.controls) {
    if (!FIELD_KINDS.has(c.kind) || !c.visible) continue;
    const prompt = plainCaption(prompts.get(c.id) ?? "").trim();
    const tip = String(c.tip ?? "").trim();
    if (!prompt && !tip) continue;
    const tab = tabOf(win, c);
    const heading = tab ? plainCaption(tab.text).trim() : "";
    let section = sections.at(-1);
    if (!section || section.heading !== heading) sections.push((section = { heading, rows: [] }));
    section.rows.push(
      el(
        "div",
        { class: "help-field", "data-help-field": c.use },
        el("span", { class: "help-prompt" }, prompt || c.use),
        tip ? el("span", { class: "help-tip" }, tip) : null,
        c.required ? el("span", { class: "help-required" }, "Requerido") : null,
      ),
    );
  }
  return sections;
}

function keyRows(win) {
  const rows = [];
  const add = (key, text) => {
    if (rows.some((r) => r.dataset.helpKey === key)) return;
    rows.push(
      el(
        "div",
        { class: "help-key", "data-help-key": key },
        el("kbd", {}, key),
        el("span", {}, text),
      ),
    );
  };
  const hasFields = win.controls.some((c) => FIELD_KINDS.has(c.kind) && c.visible);
  if (hasFields) {
    add("Tab", "Acepta el campo y pasa al siguiente (también Enter)");
    add("Mayús+Tab", "Acepta el campo y vuelve al anterior");
  }
  if (win.controls.some((c) => c.kind === "button" && c.visible && String(c.text).trim() === "..."))
    add("F2", "Abre la búsqueda del campo (el botón «...» a su lado)");
  const lists = win.controls.filter((c) => c.kind === "list" && c.visible);
  if (lists.length) add("↑ / ↓", "Mueve la selección en la lista");
  const popup = new Map();
  for (const l of lists) for (const e of l.list?.popup ?? []) popup.set(e.key, e.text);
  const reported = new Set([...(win.alertKeys ?? []), ...lists.flatMap((l) => l.alertKeys ?? [])]);
  let letters = false;
  for (const code of [...reported].sort((a, b) => a - b)) {
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
      letters = true;
      continue;
    }
    if (code === 13) add("Enter", `${KEY_USES[13]}; también el doble clic en la fila`);
    else add(keyName(code), popup.get(code) ?? KEY_USES[code] ?? "Tecla de la ventana");
  }
  if (letters) add("Letras y dígitos", "Buscan en la lista por la columna del orden");
  add("Alt+letra", "La letra subrayada de un botón, una pestaña o un menú");
  add("Esc", "Cierra la ventana");
  return rows;
}

// The panel, over the frame like a dialog; Esc and "Cerrar" close it with onClose().
export function helpPanel(win, onClose) {
  const sections = fieldRows(win);
  const close = el("button", { type: "button", class: "button primary" }, "Cerrar");
  close.addEventListener("click", () => onClose());
  const panel = el(
    "aside",
    {
      class: "help-panel",
      role: "dialog",
      "aria-modal": "true",
      "aria-labelledby": "help-title",
      "data-help": win.title,
    },
    el(
      "header",
      { class: "help-head" },
      el("span", { class: "help-label" }, "Ayuda"),
      el("h2", { class: "help-title", id: "help-title" }, win.title),
    ),
    el(
      "div",
      { class: "help-body" },
      sections.length ? el("h3", {}, "Campos") : null,
      ...sections.map((s) =>
        el("section", { class: "help-fields" }, s.heading ? el("h4", {}, s.heading) : null, s.rows),
      ),
      el("h3", {}, "Teclas"),
      el("div", { class: "help-keys" }, keyRows(win)),
    ),
    el("footer", { class: "dialog-buttons" }, close),
  );
  const backdrop = el("div", { class: "dialog-backdrop" }, panel);
  backdrop.addEventListener("keydown", (ev) => {
    if (ev.key === "Escape") {
      ev.preventDefault();
      ev.stopPropagation();
      onClose();
    }
  });
  return { node: backdrop, focus: () => close.focus() };
}
