// The menu frame "Compras": its menu bar (entries the session cannot open yet are greyed and
// do nothing) and the window list of the procedures open in it.
import { el, caption, plainCaption } from "./dom.js";

// menus: [{text, entries: [{text, enabled, action, entries?}]}]; onChoose(entry) for an
// enabled entry without sub-entries. Answers the menu bar element.
export function menuBar(menus, onChoose) {
  const bar = el("nav", { class: "menubar", role: "menubar", "aria-label": "Menú principal" });
  const tops = [];

  const closeAll = () => {
    for (const t of tops) closeMenu(t);
    bar.classList.remove("open");
  };
  const openTop = (top, focusFirst) => {
    for (const t of tops) if (t !== top) closeMenu(t);
    openMenu(top);
    bar.classList.add("open");
    if (focusFirst) items(top.popup)[0]?.focus();
  };
  const choose = (entry) => {
    closeAll();
    onChoose(entry);
  };

  for (const menu of menus ?? []) {
    const { node: button, key } = caption("button", menu.text, {
      type: "button",
      class: "menu-top",
      role: "menuitem",
      "aria-haspopup": "true",
      "aria-expanded": "false",
      "data-menu": menu.text,
    });
    const popup = popupOf(menu.entries ?? [], choose);
    const top = { button, popup, key, node: el("div", { class: "menu" }, button, popup) };
    tops.push(top);
    button.addEventListener("click", () => (top.popup.hidden ? openTop(top, false) : closeAll()));
    button.addEventListener("mouseenter", () => {
      if (bar.classList.contains("open") && top.popup.hidden) openTop(top, false);
    });
    button.addEventListener("keydown", (ev) => {
      if (ev.key === "ArrowDown" || ev.key === "Enter" || ev.key === " ") {
        ev.preventDefault();
        openTop(top, true);
      } else if (ev.key === "ArrowRight" || ev.key === "ArrowLeft") {
        ev.preventDefault();
        const next =
          tops[(tops.indexOf(top) + (ev.key === "ArrowRight" ? 1 : tops.length - 1)) % tops.length];
        next.button.focus();
        if (bar.classList.contains("open")) openTop(next, false);
      }
    });
    popup.addEventListener("keydown", (ev) => {
      const inTopPopup = ev.target.closest(".menu-popup") === popup;
      if ((ev.key === "ArrowRight" || ev.key === "ArrowLeft") && inTopPopup) {
        ev.preventDefault();
        const step = ev.key === "ArrowRight" ? 1 : tops.length - 1;
        const next = tops[(tops.indexOf(top) + step) % tops.length];
        openTop(next, true);
      }
    });
    bar.append(top.node);
  }

  // Alt and a menu's underlined letter opens it, its first entry ready for the entry's letter;
  // menus that share the letter take turns. Answers whether a menu has the letter.
  let before = null; // where the user was before the keyboard opened a menu
  const openByKey = (letter) => {
    const matching = tops.filter((t) => t.key === letter);
    if (matching.length === 0) return false;
    const open = matching.findIndex((t) => !t.popup.hidden);
    if (!bar.contains(document.activeElement)) before = document.activeElement;
    openTop(matching[(open + 1) % matching.length], true);
    return true;
  };
  bar.addEventListener("keydown", (ev) => {
    const letter = accessLetter(ev);
    if (letter && openByKey(letter)) {
      ev.preventDefault();
      ev.stopPropagation();
    } else if (ev.key === "Escape" && bar.classList.contains("open")) {
      ev.preventDefault();
      ev.stopPropagation();
      const open = tops.find((t) => !t.popup.hidden);
      closeAll();
      if (before && document.contains(before)) before.focus();
      else open?.button.focus();
      before = null;
    }
  });
  bar.accessKey = openByKey;

  // A click anywhere else closes the menu.
  document.addEventListener("mousedown", (ev) => {
    if (bar.classList.contains("open") && !bar.contains(ev.target)) closeAll();
  });
  return bar;
}

// The letter of Alt+letter (no other modifier), in lower case; "" for any other key.
export function accessLetter(ev) {
  if (!ev.altKey || ev.ctrlKey || ev.metaKey) return "";
  const m = /^(?:Key|Digit)([A-Z0-9])$/.exec(ev.code ?? "");
  if (m) return m[1].toLowerCase();
  return ev.key?.length === 1 ? ev.key.toLowerCase() : "";
}

function items(popup) {
  return [...popup.children].map((li) => li.querySelector(":scope > .menu-entry")).filter(Boolean);
}

function openMenu(top) {
  top.popup.hidden = false;
  top.button.setAttribute("aria-expanded", "true");
  top.button.classList.add("active");
}

function closeMenu(top) {
  top.popup.hidden = true;
  top.button.setAttribute("aria-expanded", "false");
  top.button.classList.remove("active");
  for (const sub of top.popup.querySelectorAll(".menu-popup")) sub.hidden = true;
}

function popupOf(entries, choose) {
  const popup = el("ul", { class: "menu-popup", role: "menu", hidden: true });
  const keys = new Map();
  for (const entry of entries) {
    const hasEntries = Array.isArray(entry.entries);
    const enabled = entry.enabled !== false && (hasEntries || entry.action !== "none");
    const { node: button, key } = caption("button", entry.text, {
      type: "button",
      class: `menu-entry${enabled ? "" : " disabled"}`,
      role: "menuitem",
      "aria-disabled": enabled ? null : "true",
      "aria-haspopup": hasEntries ? "true" : null,
      "data-menu-entry": entry.text,
      "data-action": entry.action ?? null,
      tabindex: -1,
    });
    const li = el("li", { role: "none", class: hasEntries ? "submenu" : null }, button);
    if (key && enabled) keys.set(key, button);
    if (hasEntries) {
      const sub = popupOf(entry.entries, choose);
      sub.classList.add("sub");
      li.append(sub);
      const open = () => {
        for (const other of popup.querySelectorAll(":scope > li > .menu-popup"))
          other.hidden = other !== sub;
        sub.hidden = false;
      };
      li.addEventListener("mouseenter", open);
      button.addEventListener("click", () => {
        open();
        items(sub)[0]?.focus();
      });
      button.addEventListener("keydown", (ev) => {
        if (ev.key === "ArrowRight") {
          ev.preventDefault();
          ev.stopPropagation();
          open();
          items(sub)[0]?.focus();
        }
      });
      sub.addEventListener("keydown", (ev) => {
        if (ev.key === "ArrowLeft") {
          ev.preventDefault();
          ev.stopPropagation();
          sub.hidden = true;
          button.focus();
        }
      });
    } else {
      li.addEventListener("mouseenter", () => {
        for (const other of popup.querySelectorAll(":scope > li > .menu-popup"))
          other.hidden = true;
      });
      button.addEventListener("click", () => {
        if (enabled) choose(entry);
      });
    }
    popup.append(li);
  }
  // Arrows move between the entries of this popup; the access key picks one.
  popup.addEventListener("keydown", (ev) => {
    if (ev.target.closest(".menu-popup") !== popup) return;
    const list = items(popup);
    const at = list.indexOf(ev.target);
    if (ev.key === "ArrowDown" || ev.key === "ArrowUp") {
      ev.preventDefault();
      ev.stopPropagation();
      list[(at + (ev.key === "ArrowDown" ? 1 : list.length - 1)) % list.length]?.focus();
    } else if (ev.key.length === 1 && !ev.ctrlKey && !ev.altKey && keys.has(ev.key.toLowerCase())) {
      ev.preventDefault();
      ev.stopPropagation();
      keys.get(ev.key.toLowerCase()).click();
    }
  });
  return popup;
}

// The window list: one entry per procedure open in the frame, the one in front marked, a busy
// one marked as working. onPick(threadId) brings one to the front.
export function windowList(threads, active, onPick) {
  const list = el("div", {
    class: "window-list-entries",
    role: "tablist",
    "aria-label": "Ventanas abiertas",
  });
  if (threads.length === 0) {
    list.append(el("span", { class: "window-list-empty" }, "No hay ventanas abiertas"));
    return list;
  }
  for (const t of threads) {
    const windows = t.windows ?? [];
    const innermost = windows[windows.length - 1];
    const title = plainCaption(t.title || innermost?.title || "Procedimiento");
    const isActive = t.id === active;
    const entry = el(
      "button",
      {
        type: "button",
        role: "tab",
        class: `window-list-entry${isActive ? " active" : ""}${t.busy ? " busy" : ""}`,
        "aria-selected": isActive ? "true" : "false",
        "data-thread": t.id,
        title: innermost && innermost.title !== title ? `${title} — ${innermost.title}` : title,
      },
      el("span", { class: "window-list-dot", "aria-hidden": "true" }),
      el("span", { class: "window-list-title" }, title),
      innermost && innermost.title !== title
        ? el("span", { class: "window-list-sub" }, innermost.title)
        : null,
    );
    entry.addEventListener("click", () => onPick(t.id));
    list.append(entry);
  }
  return list;
}
