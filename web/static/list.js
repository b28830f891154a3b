// Lists: a table of the page of rows the procedure shows, under its column-group header rows.
//
// Columns are numbered from 1 in the order of the state, hidden ones (width 0) included, so
// the numbers the events carry are the procedure's own. A press on a header cell goes to the
// list as a mouse press on row 0 with the modifiers; while the button is held, leaving and
// re-entering the cell and the release are reported too (see the app's header press). A list
// that pages (it reports the paging keys) asks for the next or previous page when it is
// scrolled past its end or its start, by the keys, or by its pager.
import { el } from "./dom.js";
import { isNumeric } from "./pictures.js";

const PAGE_KEYS = { pageUp: 33, pageDown: 34, end: 35, home: 36 };
const ENTER = 13;
const PAGER = [
  ["home", "Inicio", "Primera página"],
  ["pageUp", "Anterior", "Página anterior"],
  ["pageDown", "Siguiente", "Página siguiente"],
  ["end", "Final", "Última página"],
];

export function reportsKey(win, c, key) {
  return (win.alertKeys ?? []).includes(key) || (c.alertKeys ?? []).includes(key);
}

// The groups a column sits in, the outermost first.
function groupsOf(groups, n) {
  return groups
    .filter((g) => g.first <= n && n <= g.last)
    .sort((a, b) => b.last - b.first - (a.last - a.first) || a.first - b.first);
}

function justifyClass(column) {
  if (column.justify === "right" || column.justify === "decimal") return "right";
  if (column.justify === "center") return "center";
  return isNumeric(column.picture) ? "right" : "left";
}

// A header sort marks its columns at the end of their text: "Descripción[+]", "Fecha[-2]".
function sortMark(header) {
  const m = /\[([+-])\d*\]\s*$/.exec(header);
  return m ? (m[1] === "+" ? "ascending" : "descending") : null;
}

function headerRows(list, shown, draw, c, enabled) {
  const groups = (list.groups ?? []).filter((g) => g.first >= 1 && g.last >= g.first);
  const nesting = new Map(shown.map((col) => [col.n, groupsOf(groups, col.n)]));
  const depth = Math.max(0, ...[...nesting.values()].map((g) => g.length));
  const pressed = draw.list.pressedColumn(c.id);
  const rows = [];
  for (let level = 0; level <= depth; level++) {
    const tr = el("tr", { class: level < depth ? "group-row" : "column-row" });
    for (let i = 0; i < shown.length; i++) {
      const col = shown[i];
      const own = nesting.get(col.n);
      if (level < own.length) {
        // A group cell spans the run of shown columns under the same group at this level.
        const g = own[level];
        let span = 1;
        while (i + span < shown.length && nesting.get(shown[i + span].n)[level] === g) span++;
        tr.append(el("th", { class: "group-header", colspan: span, scope: "colgroup" }, g.header));
        i += span - 1;
      } else if (level === own.length) {
        tr.append(columnHeader(col, depth - level + 1, draw, c, enabled, pressed === col.n));
      }
    }
    rows.push(tr);
  }
  return rows;
}

function columnHeader(col, rowspan, draw, c, enabled, pressed) {
  const mark = sortMark(col.header);
  const th = el(
    "th",
    {
      class: `column-header ${justifyClass(col)}${pressed ? " pressed" : ""}`,
      rowspan: rowspan > 1 ? rowspan : null,
      scope: "col",
      "data-column": col.n,
      "data-field": col.field || null,
      "data-chars": col.width,
      "aria-sort": mark,
      title: String(col.header).trim() || null,
    },
    col.header,
  );
  if (!enabled) return th;
  th.addEventListener("mousedown", (ev) => {
    if (ev.button !== 0) return;
    ev.preventDefault();
    // The last few pixels of a cell are its resize border, as in the system's own lists.
    const zone = ev.offsetX >= th.clientWidth - 4 ? "resize" : "header";
    draw.list.headerDown(c, col.n, ev, zone);
  });
  th.addEventListener("mouseenter", () => draw.list.headerPointer(c, col.n, "enter", th));
  th.addEventListener("mouseleave", () => draw.list.headerPointer(c, col.n, "leave", th));
  return th;
}

function bodyRows(list, shown, draw, c, enabled) {
  const tbody = el("tbody");
  const rows = list.rows ?? [];
  if (rows.length === 0) {
    tbody.append(
      el(
        "tr",
        { class: "empty" },
        el(
          "td",
          { colspan: Math.max(shown.length, 1) },
          el("span", { class: "empty-text" }, "Sin registros"),
        ),
      ),
    );
    return tbody;
  }
  rows.forEach((row, index) => {
    const number = index + 1;
    const selected = list.selected === number;
    const tr = el("tr", {
      class: selected ? "selected" : null,
      "aria-selected": selected ? "true" : "false",
      "data-row": number,
      "data-row-id": row.id,
    });
    for (const col of shown) {
      const td = el(
        "td",
        { class: justifyClass(col), "data-column": col.n },
        String(row.cells?.[col.n - 1] ?? "").trim(),
      );
      if (enabled) {
        td.addEventListener("mousedown", (ev) => {
          if (ev.button !== 0) return;
          // No text selection: not with the modifiers, nor by the second click of a double one.
          if (ev.shiftKey || ev.ctrlKey || ev.detail > 1) ev.preventDefault();
          draw.list.rowDown(c, number, col.n, ev);
        });
        // A double click is Enter on the row the first click chose: the list selects under a
        // select request, else changes the row (nothing where changing is switched off).
        td.addEventListener("dblclick", (ev) => {
          if (ev.button !== 0 || ev.shiftKey || ev.ctrlKey || ev.altKey) return;
          if (reportsKey(draw.win, c, ENTER)) draw.list.menu(c, ENTER);
        });
      }
      tr.append(td);
    }
    tbody.append(tr);
  });
  return tbody;
}

export function renderList(c, draw, enabled) {
  const list = c.list ?? { columns: [], rows: [] };
  const shown = (list.columns ?? [])
    .map((col, i) => ({ ...col, n: i + 1 }))
    .filter((col) => col.width > 0);
  const pages = reportsKey(draw.win, c, PAGE_KEYS.pageDown);

  const cols = shown.map(() => el("col"));
  const table = el(
    "table",
    { class: "list-table" },
    el("colgroup", {}, ...cols),
    el("thead", {}, ...headerRows(list, shown, draw, c, enabled)),
    bodyRows(list, shown, draw, c, enabled),
  );
  const probe = el("span", { class: "list-ch-probe" });
  const scroller = el(
    "div",
    { class: "list-scroll" },
    table,
    el("span", { class: "list-ch-box", "aria-hidden": "true" }, probe),
  );
  // As wide as its columns want, their headers in full, if the window has the room.
  const chars = shown.reduce(
    (sum, col) => sum + Math.max(col.width, String(col.header).trim().length + 1),
    0,
  );
  scroller.style.setProperty("--natural", `calc(${chars}ch + ${shown.length * CELL_PAD + 2}px)`);
  fitColumns(scroller, table, cols, shown, probe);
  const node = el(
    "div",
    {
      class: `list${enabled ? "" : " disabled"}`,
      "data-use": c.use,
      "data-id": c.id,
      tabindex: enabled ? 0 : -1,
      role: "group",
      "aria-label": c.tip || c.use,
      title: c.tip || null,
    },
    scroller,
  );
  if (!enabled) return node;

  const page = (to) => {
    if (reportsKey(draw.win, c, PAGE_KEYS[to])) draw.list.page(c, to);
  };
  if (pages) {
    const pager = el("div", { class: "list-pager" });
    for (const [to, text, tip] of PAGER)
      if (reportsKey(draw.win, c, PAGE_KEYS[to])) {
        const b = el(
          "button",
          { type: "button", class: "button small", "data-page": to, title: tip },
          text,
        );
        b.addEventListener("click", () => page(to));
        pager.append(b);
      }
    node.append(pager);

    // The wheel turned while the page already rests at its end asks for the next page (at its
    // start, for the one before). Only that: a scroll that merely reaches the end (the wheel,
    // the scroll bar, a click bringing a row into view) must leave the last rows where the user
    // can reach them, or a click on one would land on the next page's row. Not passive, so
    // that the position read is the one before this turn of the wheel moved the rows.
    scroller.addEventListener(
      "wheel",
      (ev) => {
        const atEnd = scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2;
        if (ev.deltaY > 0 && atEnd) page("pageDown");
        else if (ev.deltaY < 0 && scroller.scrollTop <= 0) page("pageUp");
      },
      { passive: false },
    );
  }
  draw.afterMount.push(() => draw.list.restoreScroll(c, scroller));
  scroller.addEventListener("scroll", () => draw.list.rememberScroll(c, scroller), {
    passive: true,
  });

  // The popup menu (right click, or the context-menu key): each entry is a key of the list.
  if ((list.popup ?? []).length)
    node.addEventListener("contextmenu", (ev) => {
      ev.preventDefault();
      openPopup(node, list.popup, ev, (key) => draw.list.menu(c, key));
    });

  node.addEventListener("keydown", (ev) => {
    if (ev.target !== node || ev.altKey) return;
    const rows = (list.rows ?? []).length;
    const at = list.selected || 0;
    const keyPage = {
      PageDown: "pageDown",
      PageUp: "pageUp",
      Home: "home",
      End: "end",
    }[ev.key];
    if (keyPage && !ev.ctrlKey && pages) {
      ev.preventDefault();
      ev.stopPropagation();
      page(keyPage);
    } else if (ev.key === "ArrowDown" || ev.key === "ArrowUp") {
      ev.preventDefault();
      ev.stopPropagation();
      const next = at + (ev.key === "ArrowDown" ? 1 : -1);
      if (next >= 1 && next <= rows) draw.list.pick(c, next);
      else if (pages) page(next > rows ? "pageDown" : "pageUp");
    }
  });
  return node;
}

// Column widths: in proportion to the declared widths. A column shrinks to half its declared
// width at most, and never below MIN_CHARS characters (or its width, if less); where that does
// not fit, the list scrolls sideways. Laid out again whenever the list's room changes.
const CELL_PAD = 13; // a cell's padding and border, in pixels
const MIN_CHARS = 4;
const LEAST_SHARE = 0.5;

function fitColumns(scroller, table, cols, shown, probe) {
  const fit = () => {
    const room = scroller.clientWidth;
    const ch = probe.getBoundingClientRect().width / 100;
    if (!room || !ch || shown.length === 0) return;
    const least = shown.map(
      (col) => Math.max(Math.min(col.width, MIN_CHARS), col.width * LEAST_SHARE) * ch + CELL_PAD,
    );
    const target = Math.max(
      room,
      least.reduce((a, b) => a + b, 0),
    );
    // Columns whose share falls below their least width take it; the others share the rest.
    const atLeast = new Set();
    let perChar = 0;
    for (let again = true; again;) {
      again = false;
      let rest = target;
      let chars = 0;
      shown.forEach((col, i) => {
        if (atLeast.has(i)) rest -= least[i];
        else {
          rest -= CELL_PAD;
          chars += col.width;
        }
      });
      perChar = chars > 0 ? rest / chars : 0;
      shown.forEach((col, i) => {
        if (!atLeast.has(i) && col.width * perChar + CELL_PAD < least[i]) {
          atLeast.add(i);
          again = true;
        }
      });
    }
    const widths = shown.map((col, i) =>
      atLeast.has(i) ? least[i] : col.width * perChar + CELL_PAD,
    );
    widths.forEach((w, i) => cols[i].style.setProperty("width", `${w}px`));
    table.style.setProperty("width", `${widths.reduce((a, b) => a + b, 0)}px`);
  };
  const watch = new ResizeObserver(() => {
    if (!scroller.isConnected) return watch.disconnect();
    fit();
  });
  watch.observe(scroller);
}

function openPopup(node, entries, ev, choose) {
  node.querySelector(".list-popup")?.remove();
  const box = node.getBoundingClientRect();
  const menu = el("div", { class: "list-popup", role: "menu", "data-popup": "" });
  menu.style.setProperty("left", `${Math.max(0, ev.clientX - box.left)}px`);
  menu.style.setProperty("top", `${Math.max(0, ev.clientY - box.top)}px`);
  const close = () => {
    menu.remove();
    document.removeEventListener("pointerdown", outside, true);
  };
  const outside = (e) => {
    if (!menu.contains(e.target)) close();
  };
  for (const entry of entries) {
    const item = el(
      "button",
      {
        type: "button",
        role: "menuitem",
        class: "list-popup-entry",
        "data-popup-entry": entry.text,
      },
      entry.text,
    );
    item.addEventListener("click", () => {
      close();
      choose(entry.key);
    });
    menu.append(item);
  }
  menu.addEventListener("keydown", (e) => {
    if (e.key === "Escape") {
      e.stopPropagation();
      close();
      node.focus();
    }
  });
  node.append(menu);
  document.addEventListener("pointerdown", outside, true);
  menu.querySelector("button")?.focus();
}

// The event for a header press held on column `press.column` of list `press.list` in `win`,
// for `action` (enter, leave, up). While the procedure shows a region over the pressed cell
// (the list's header sort does), the region gets it, at a point inside it or just outside it
// as the pointer is; without one, the list gets it on its header band.
export function heldPressEvent(win, press, action) {
  const region = win?.controls.find((c) => c.kind === "region" && c.visible);
  if (!region) return { event: "mouse", action, control: press.list, row: 0, column: press.column };
  const r = region.rect ?? { x: 0, y: 0, width: 0, height: 0 };
  const inside = action === "enter" || (action === "up" && press.inside);
  return {
    event: "mouse",
    action,
    control: region.id,
    x: inside ? r.x + Math.floor(r.width / 2) : r.x - 1,
    y: inside ? r.y + Math.floor(r.height / 2) : r.y - 1,
  };
}
