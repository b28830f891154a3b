// Windows and their controls, drawn from the window state of the protocol.
//
// A window is drawn whole from its state; the app keeps the drawing while the state stays the
// same. Controls are laid out in window order inside the window, tab or group they sit in: a
// prompt starts a row of the form grid and the fields after it fill that row's field cell;
// groups, sheets and lists take a full row; the window's own buttons form its button bar.
// Every text is set as text.
import { el, caption } from "./dom.js";
import { renderList } from "./list.js";
import { isNumeric, pictureMaxLength, pictureWidth } from "./pictures.js";

const HELP_BUTTONS = new Set(["?help", "?toolbar:help"]);

// ctx: {key, win, busy, interactive, post(event, options), help(), list: {...}, afterMount: []}
// (see app.js). Answers the window's element.
export function renderWindow(ctx) {
  const { win } = ctx;
  const children = new Map();
  for (const c of win.controls) {
    if (!children.has(c.parent)) children.set(c.parent, []);
    children.get(c.parent).push(c);
  }
  const draw = { ...ctx, children, byId: new Map(win.controls.map((c) => [c.id, c])) };

  const body = el("div", { class: "window-body" });
  const buttons = el("div", { class: "window-buttons" });
  const month = calendarMonth(draw);
  if (month) body.append(month);
  layout(0, body, draw, true, buttons);

  const close = el(
    "button",
    {
      type: "button",
      class: "window-close",
      title: "Cerrar (Esc)",
      "aria-label": "Cerrar",
      disabled: !ctx.interactive,
    },
    "×",
  );
  close.addEventListener("click", () => ctx.post({ event: "close" }, { focus: "server" }));

  const titleBar = el(
    "header",
    { class: "window-titlebar" },
    el("h2", { class: "window-title" }, win.title),
    ctx.busy ? el("span", { class: "busy-mark", role: "status" }, "Procesando…") : null,
    close,
  );
  const status = el("div", { class: "window-status", role: "status", "aria-live": "polite" });
  const node = el(
    "section",
    {
      class: `window${ctx.interactive ? "" : " behind"}${ctx.busy ? " busy" : ""}`,
      "data-window-title": win.title,
      "data-window-key": ctx.key,
      "data-serial": win.serial,
      "aria-label": win.title,
    },
    titleBar,
    body,
    buttons.childElementCount ? buttons : null,
    status,
  );
  if (!ctx.interactive) node.inert = true;
  return node;
}

// The controls that sit in `parent`, appended to `container`. `usable`: the parent and all it
// sits in are enabled. The window's own buttons go to `buttonBar`.
function layout(parent, container, draw, usable, buttonBar) {
  let grid = null;
  let row = null; // {cell, prompt}: the form row that fields join
  const gridRow = (prompt) => {
    if (!grid) {
      // A grid without prompts ("bare") gives its fields the whole width.
      grid = el("div", { class: "form-grid bare" });
      container.append(grid);
    }
    const cell = el("div", { class: "field-cell" });
    grid.append(prompt ?? el("span", { class: "prompt empty" }), cell);
    row = { cell, prompt };
    return row;
  };
  const fullRow = (node) => {
    grid = null;
    row = null;
    container.append(node);
  };

  for (const c of draw.children.get(parent) ?? []) {
    if (!c.visible) continue;
    const enabled = usable && c.enabled;
    switch (c.kind) {
      case "prompt":
        gridRow(promptOf(c, draw));
        grid.classList.remove("bare");
        break;
      case "entry":
      case "text":
      case "droplist":
      case "string":
      case "progress":
      case "image": {
        const node = control(c, draw, enabled);
        const target = row ?? gridRow(null);
        const field = node.matches("input, select, textarea")
          ? node
          : node.querySelector("input, select, textarea");
        if (target.prompt && !target.prompt.htmlFor && field) target.prompt.htmlFor = field.id;
        if (c.required && target.prompt) target.prompt.classList.add("required");
        target.cell.append(node);
        break;
      }
      case "check":
        gridRow(null).cell.append(checkBox(c, draw, enabled));
        break;
      case "button":
        if (parent === 0 && buttonBar) buttonBar.append(button(c, draw, enabled));
        else {
          const target = row ?? gridRow(null);
          const b = button(c, draw, enabled);
          if (b.classList.contains("lookup")) joinLookup(b, target, c);
          target.cell.append(b);
        }
        break;
      case "group":
        fullRow(group(c, draw, enabled));
        break;
      case "sheet":
        fullRow(sheet(c, draw, enabled));
        break;
      case "list":
        fullRow(renderList(c, draw, enabled));
        break;
      case "region":
        // A region only reports the mouse (the pressed header cell of a list is one); it has
        // nothing to show of its own.
        container.append(el("span", { class: "region", hidden: true, "data-use": c.use }));
        break;
      default:
        break;
    }
  }
}

// The calendar window: the month's name between its buttons, then the weekday names and the
// day buttons on a grid of seven columns, each at the place its layout rectangle gives it.
// What it takes is left out of the ordinary layout.
function calendarMonth(draw) {
  const top = draw.children.get(0) ?? [];
  if (!top.some((c) => c.use === "?Dia1")) return null;
  const placed = top.filter(
    (c) => (c.kind === "button" || c.kind === "prompt") && c.rect?.width > 0 && c.rect?.height > 0,
  );
  const heading = ["?AnioAnterior", "?MesAnterior", "?MesAnio", "?MesSiguiente", "?AnioSiguiente"];
  const head = top.filter((c) => heading.includes(c.use));
  draw.children.set(
    0,
    top.filter((c) => !placed.includes(c) && !head.includes(c)),
  );
  const bar = el("div", { class: "calendar-head" });
  for (const use of heading) {
    const c = head.find((h) => h.use === use);
    if (!c || !c.visible) continue;
    if (c.kind === "button") bar.append(button(c, draw, c.enabled));
    else bar.append(el("span", { class: "calendar-month", "data-use": c.use }, c.value.trim()));
  }
  const rows = [...new Set(placed.map((c) => c.rect.y))].sort((a, b) => a - b);
  const grid = el("div", { class: "calendar-grid", role: "grid" });
  for (const c of placed) {
    if (!c.visible) continue;
    const cell =
      c.kind === "prompt"
        ? el("span", { class: "calendar-weekday", "data-use": c.use }, c.text)
        : button(c, draw, c.enabled);
    cell.style.setProperty("grid-column", String(Math.floor(c.rect.x / c.rect.width) + 1));
    cell.style.setProperty("grid-row", String(rows.indexOf(c.rect.y) + 1));
    grid.append(cell);
  }
  return el("div", { class: "calendar" }, bar, grid);
}

function fieldId(draw, c) {
  return `f-${draw.key.replace(/[^0-9A-Za-z]/g, "-")}-${c.id}`;
}

function common(c, draw, enabled) {
  return {
    id: fieldId(draw, c),
    "data-use": c.use,
    "data-id": c.id,
    title: c.tip || null,
    disabled: !enabled,
  };
}

function promptOf(c) {
  const { node, key } = caption("label", c.text, { class: "prompt", "data-use": c.use });
  if (key) node.dataset.accessKey = key;
  return node;
}

function control(c, draw, enabled) {
  switch (c.kind) {
    case "entry":
      return entry(c, draw, enabled);
    case "text":
      return memo(c, draw, enabled);
    case "droplist":
      return c.editable ? editableDropList(c, draw, enabled) : dropList(c, draw, enabled);
    case "string":
      return el(
        "span",
        { class: "string", "data-use": c.use, title: c.tip || null },
        c.value.trim(),
      );
    case "progress":
      return progress(c);
    case "image": {
      const name = String(c.text).split(/[\\/]/).pop();
      const box = el("div", { class: "image", role: "img", "data-use": c.use, "aria-label": name });
      // A file the host serves by its token (a report page); never a path.
      if (c.image) {
        box.append(
          el("img", {
            src: `/api/file/${encodeURIComponent(c.image)}`,
            alt: name,
            draggable: "false",
          }),
        );
      }
      return box;
    }
    default:
      return el("span");
  }
}

// What the screen shows, as the field shows it: numbers come right-aligned in their width and
// lose the blanks in front here (CSS aligns them); every value loses trailing blanks.
function shownValue(c) {
  const v = String(c.value ?? "");
  return isNumeric(c.picture) ? v.trim() : v.replace(/\s+$/, "");
}

// Typing: Tab and Enter accept the field with its text, Shift+Tab too (the focus then goes
// back); a change the user leaves by clicking elsewhere is accepted as it leaves.
function acceptOnKeys(input, c, draw, { multiline = false } = {}) {
  const send = (focus) => {
    input.dataset.sent = input.value;
    draw.post({ event: "accept", control: c.id, value: input.value }, { focus, control: c.id });
  };
  input.addEventListener("keydown", (ev) => {
    if (ev.isComposing) return;
    if (ev.key === "Tab" && !ev.ctrlKey && !ev.altKey) {
      ev.preventDefault();
      send(ev.shiftKey ? "previous" : "server");
    } else if (ev.key === "Enter" && (!multiline || ev.ctrlKey) && !ev.altKey) {
      ev.preventDefault();
      send("server");
    }
  });
  input.addEventListener("change", () => {
    const already = input.dataset.sent ?? input.dataset.shown;
    if (input.value !== already) send("keep");
  });
}

function entry(c, draw, enabled) {
  const numeric = isNumeric(c.picture);
  const max = pictureMaxLength(c.picture);
  const input = el("input", {
    ...common(c, draw, enabled),
    type: "text",
    class: `field${numeric ? " numeric" : ""}${c.required ? " required" : ""}`,
    maxlength: max > 0 ? max : null,
    readonly: c.readOnly,
    "aria-required": c.required ? "true" : null,
    autocomplete: "off",
    spellcheck: "false",
  });
  input.value = shownValue(c);
  input.dataset.shown = input.value;
  input.style.setProperty("--chars", String(Math.min(Math.max(pictureWidth(c.picture), 3), 48)));
  acceptOnKeys(input, c, draw);
  return input;
}

function memo(c, draw, enabled) {
  const area = el("textarea", {
    ...common(c, draw, enabled),
    class: `field memo${c.required ? " required" : ""}`,
    rows: 3,
    readonly: c.readOnly,
    "aria-required": c.required ? "true" : null,
    spellcheck: "false",
  });
  area.value = String(c.value ?? "").replace(/\s+$/, "");
  area.dataset.shown = area.value;
  acceptOnKeys(area, c, draw, { multiline: true });
  return area;
}

function dropList(c, draw, enabled) {
  const select = el("select", {
    ...common(c, draw, enabled),
    class: `field${c.required ? " required" : ""}`,
    "aria-required": c.required ? "true" : null,
  });
  const value = String(c.value ?? "").trim();
  const entries = c.entries ?? [];
  let match = entries.findIndex((e) => String(e.value).trim() === value);
  if (match < 0) match = entries.findIndex((e) => String(e.text).trim() === value);
  if (match < 0) select.append(el("option", { value: "", disabled: true }, ""));
  entries.forEach((e, i) => select.append(el("option", { value: String(i) }, e.text)));
  select.value = match < 0 ? "" : String(match);
  if (c.readOnly) select.disabled = true;
  const send = (focus) => {
    const chosen = entries[Number(select.value)];
    if (chosen)
      draw.post({ event: "accept", control: c.id, value: chosen.text }, { focus, control: c.id });
  };
  select.addEventListener("change", () => send("keep"));
  select.addEventListener("keydown", (ev) => {
    if (ev.key === "Tab" && !ev.ctrlKey && !ev.altKey) {
      ev.preventDefault();
      send(ev.shiftKey ? "previous" : "server");
    } else if (ev.key === "Enter") {
      ev.preventDefault();
      send("server");
    }
  });
  return select;
}

// A drop list that takes any text: a field with the entries as suggestions.
function editableDropList(c, draw, enabled) {
  const listId = `${fieldId(draw, c)}-entries`;
  const input = entry(c, draw, enabled);
  input.setAttribute("list", listId);
  const options = el("datalist", { id: listId });
  for (const e of c.entries ?? []) options.append(el("option", { value: e.text }));
  return el("span", { class: "combo" }, input, options);
}

function checkBox(c, draw, enabled) {
  const box = el("input", { ...common(c, draw, enabled), type: "checkbox" });
  box.checked = c.checked === true;
  if (c.readOnly) {
    box.setAttribute("aria-readonly", "true");
    box.addEventListener("click", (ev) => ev.preventDefault());
  } else {
    box.addEventListener("change", () =>
      draw.post({ event: "check", control: c.id, checked: box.checked }, { focus: "keep" }),
    );
  }
  const { node: text, key } = caption("span", c.text, { class: "check-text" });
  return el(
    "label",
    { class: `check${enabled ? "" : " disabled"}`, for: box.id, "data-access-key": key || null },
    box,
    text,
  );
}

function button(c, draw, enabled) {
  const isOk = String(c.use).toUpperCase() === "?OK";
  const small = String(c.text).trim() === "...";
  const { node, key } = caption("button", c.text, {
    ...common(c, draw, enabled),
    type: "button",
    class: `button${isOk ? " primary" : ""}${small ? " lookup" : ""}`,
  });
  if (key) node.dataset.accessKey = key;
  // "Ayuda" is the front end's own: the help panel of the window, from its declaration.
  const help = HELP_BUTTONS.has(String(c.use).toLowerCase()) && draw.help;
  node.addEventListener("click", () =>
    help ? draw.help() : draw.post({ event: "press", control: c.id }, { focus: "server" }),
  );
  return node;
}

// A "..." button opens the lookup of the code field before it in its row: it stays out of the
// Tab path (the field goes on to the next field), F2 in the field presses it, and it is named
// for the field it looks up.
function joinLookup(b, target, c) {
  const fields = target.cell.querySelectorAll("input[type=text]");
  const field = fields[fields.length - 1] ?? null;
  const what = (target.prompt?.textContent ?? "").replace(/:\s*$/, "").trim();
  b.tabIndex = -1;
  b.dataset.lookup = "true";
  b.setAttribute("aria-label", what ? `Buscar ${what}` : "Buscar");
  b.title = `${String(c.tip ?? "").trim() || (what ? `Buscar ${what}` : "Buscar")} (F2)`;
  if (!field) return;
  field.setAttribute("aria-keyshortcuts", "F2");
  field.addEventListener("keydown", (ev) => {
    if (ev.key !== "F2" || ev.ctrlKey || ev.altKey || ev.shiftKey || b.disabled) return;
    ev.preventDefault();
    ev.stopPropagation();
    // What was typed goes in first, so the lookup opens at it.
    if (field.value !== (field.dataset.sent ?? field.dataset.shown))
      field.dispatchEvent(new Event("change"));
    b.click();
  });
}

function group(c, draw, enabled) {
  const box = el("fieldset", { class: "group", "data-use": c.use, disabled: !enabled });
  if (String(c.text).trim()) box.append(caption("legend", c.text).node);
  layout(c.id, box, draw, enabled, null);
  return box;
}

function sheet(c, draw, enabled) {
  const tabs = (draw.children.get(c.id) ?? []).filter((t) => t.kind === "tab" && t.visible);
  const selected = tabs.find((t) => t.id === c.selectedTab) ?? tabs[0];
  const strip = el("div", { class: "tab-strip", role: "tablist" });
  for (const t of tabs) {
    const isSelected = t === selected;
    const { node, key } = caption("button", t.text, {
      type: "button",
      role: "tab",
      class: `tab${isSelected ? " selected" : ""}`,
      "aria-selected": isSelected ? "true" : "false",
      "data-use": t.use,
      "data-id": t.id,
      title: t.tip || null,
      disabled: !(enabled && t.enabled),
    });
    if (key) node.dataset.accessKey = key;
    if (!isSelected)
      node.addEventListener("click", () =>
        draw.post({ event: "tab", control: t.id }, { focus: "server" }),
      );
    strip.append(node);
  }
  const panel = el("div", { class: "tab-panel", role: "tabpanel" });
  if (selected) {
    panel.setAttribute("data-tab", selected.use);
    layout(selected.id, panel, draw, enabled && selected.enabled, null);
  }
  return el("div", { class: "sheet", "data-use": c.use }, strip, panel);
}

function progress(c) {
  const low = Number(c.low ?? 0);
  const high = Number(c.high ?? 100);
  const position = Number(c.position ?? 0);
  const span = high - low || 1;
  const percent = Math.min(100, Math.max(0, ((position - low) / span) * 100));
  const bar = el("div", { class: "progress-bar" });
  bar.style.setProperty("width", `${percent}%`);
  return el(
    "div",
    {
      class: "progress",
      role: "progressbar",
      "data-use": c.use,
      "aria-valuemin": low,
      "aria-valuemax": high,
      "aria-valuenow": position,
      title: c.tip || null,
    },
    bar,
    el("span", { class: "progress-label" }, `${Math.round(percent)} %`),
  );
}
