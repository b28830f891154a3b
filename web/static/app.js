// The browser front end: sign-in, the choice of workplace, then the menu frame "Compras" with
// the windows of the procedures the user opened. Everything shown comes from the session
// state; everything the user does goes back as a window-protocol event, one at a time and in
// order, each answered with the new state.
import { Api, ApiError, outcomeOf, sessionOf } from "./api.js";
import { focusDialog, messageDialog, stopDialog } from "./dialogs.js";
import { el, plainCaption } from "./dom.js";
import { drawExtras } from "./extras.js";
import { captureFocus, focusBefore, focusControl, focusFirst, restoreCaptured } from "./focus.js";
import { appMark } from "./icons.js";
import { keyCode } from "./keys.js";
import { helpPanel } from "./help.js";
import { heldPressEvent } from "./list.js";
import { accessLetter, menuBar, windowList } from "./menu.js";
import { renderWindow } from "./render.js";
import { showChooser, showSignIn } from "./signin.js";

const POLL_BUSY_MS = 150; // while a procedure works: progress bars move
const POLL_IDLE_MS = 5000; // otherwise: notices a session that ended elsewhere
const FEED_RETRY_MS = 2000; // a closed feed is opened again after this (doubling, to a minute)

const api = new Api();
const root = document.getElementById("app");

// What the frame holds between states.
const ui = {
  frame: null, // the frame's parts while it is shown
  session: null, // the last session state received
  rendered: null, // the last one drawn (drawing waits while a mouse button is held)
  drawn: { menu: "", who: "", list: "" }, // what the frame's bars show, to draw them on change
  active: null, // the thread in front
  layout: "cascade", // cascade | tile | icons
  windows: new Map(), // "thread:serial" -> {signature, node}
  panels: new Map(), // thread id -> panel element
  dialogKey: "",
  seenFiles: new Set(),
  failures: new Set(), // threads whose abnormal end was told
  listScroll: new Map(), // "thread:serial:list" -> {top, then, paging}
  press: null, // the header cell held: {key, thread, serial, list, column, inside}
  pointerDown: false,
  focusWish: null, // after a post: {mode: server | previous | keep, control}
  status: new Map(), // "thread:serial" -> why the last event was refused
  changed: new Set(), // "thread:serial" of forms that took a typed value
  fieldErrors: new Map(), // "thread:serial" -> {control, value}: the value a field refused
  queue: Promise.resolve(),
  pending: 0, // posts not answered yet
  pollTimer: 0,
  timers: new Map(), // thread id -> the window timer's timeout
  lastField: null, // the field the user was last in, for the Edit menu
};

// ---- Screens ---------------------------------------------------------------------------------

function signInPage(notice = "") {
  resetFrame();
  showSignIn(root, api, notice, (login) =>
    showChooser(root, api, login, {
      onStarted: showFrame,
      onSignOut: signOut,
      onLost: sessionLost,
    }),
  );
}

function showFrame(session) {
  resetFrame();
  const who = el("div", { class: "frame-who" });
  const signOutButton = el(
    "button",
    { type: "button", class: "button small ghost", "data-signout": "true" },
    "Cerrar sesión",
  );
  signOutButton.addEventListener("click", () => signOut());
  const layoutButtons = el("div", {
    class: "layout-buttons",
    role: "group",
    "aria-label": "Disposición",
  });
  for (const [layout, text] of [
    ["cascade", "En cascada"],
    ["tile", "En mosaico"],
  ]) {
    const b = el(
      "button",
      { type: "button", class: "button small ghost", "data-layout": layout },
      text,
    );
    b.addEventListener("click", () => setLayout(layout));
    layoutButtons.append(b);
  }
  const parts = {
    who,
    layoutButtons,
    menuSlot: el("div", { class: "menubar-slot" }),
    list: el("div", { class: "window-list-slot" }),
    workspace: el("main", { class: "workspace", "data-layout": ui.layout }),
    notices: el("div", { class: "notices", "aria-live": "polite" }),
    dialogs: el("div", { class: "dialog-layer" }),
  };
  const brand = el(
    "div",
    { class: "frame-brand" },
    appMark(),
    el("span", { class: "frame-title" }, "Compras"),
  );
  parts.frame = el(
    "div",
    { class: "frame", "data-window-title": "Compras" },
    el("header", { class: "frame-top" }, brand, parts.menuSlot, who, signOutButton),
    el("div", { class: "window-list" }, parts.list, layoutButtons),
    parts.workspace,
    parts.notices,
  );
  root.replaceChildren(parts.frame, parts.dialogs);
  ui.frame = parts;
  applySession(session);
  openFeed();
  schedulePoll();
}

function resetFrame() {
  closeFeed();
  clearTimeout(ui.pollTimer);
  for (const t of ui.timers.values()) clearTimeout(t);
  Object.assign(ui, {
    frame: null,
    session: null,
    rendered: null,
    drawn: { menu: "", who: "", list: "" },
    active: null,
    dialogKey: "",
    press: null,
    focusWish: null,
    pending: 0,
    pollTimer: 0,
    queue: Promise.resolve(),
  });
  for (const m of [
    ui.windows,
    ui.panels,
    ui.seenFiles,
    ui.failures,
    ui.listScroll,
    ui.status,
    ui.timers,
  ])
    m.clear();
}

async function signOut() {
  try {
    await api.logout();
  } catch {
    // The session may already be gone; signing in again is what is left either way.
  }
  signInPage();
}

function sessionLost(error) {
  api.forget();
  signInPage(error.message);
}

// ---- Session state ---------------------------------------------------------------------------

function liveThreads(session) {
  return (session?.threads ?? []).filter(
    (t) => !(t.ended && (t.windows ?? []).length === 0 && !t.failure),
  );
}

function findThread(id, session = ui.session) {
  return (session?.threads ?? []).find((t) => t.id === id) ?? null;
}

function innermost(thread) {
  const windows = thread?.windows ?? [];
  return windows[windows.length - 1] ?? null;
}

// Takes a new state in. Drawing waits while a mouse button is held, so that a button or a row
// is not replaced between its press and its release.
function applySession(session, { fromUser = false } = {}) {
  if (!ui.frame || !session) return;
  const before = new Set((ui.session?.threads ?? []).map((t) => t.id));
  ui.session = session;
  const opened = (session.threads ?? []).filter((t) => !before.has(t.id) && !t.ended);
  if (opened.length && ui.rendered) {
    ui.active = opened[opened.length - 1].id;
    if (ui.layout === "icons") ui.layout = "cascade";
  }
  offerFiles(session, fromUser);
  if (!ui.pointerDown) draw();
}

// Draws `part` again only when what it shows changed.
function drawPart(part, signature, drawIt) {
  if (ui.drawn[part] === signature) return;
  ui.drawn[part] = signature;
  drawIt();
}

function draw() {
  const session = ui.session;
  if (!ui.frame || !session) return;
  ui.rendered = session;
  const f = ui.frame;

  const place = `Sede ${session.site ?? ""} · Bodega ${session.warehouse ?? ""}`;
  drawPart("who", JSON.stringify([session.companyName, place, session.name, session.user]), () =>
    f.who.replaceChildren(
      el("span", { class: "who-company" }, session.companyName || session.company || ""),
      el("span", { class: "who-place" }, place),
      el(
        "span",
        { class: "who-user", title: session.user ?? "" },
        session.name || session.user || "",
      ),
    ),
  );
  drawPart("menu", JSON.stringify(session.menu ?? []), () =>
    f.menuSlot.replaceChildren(menuBar(session.menu ?? [], chooseEntry)),
  );

  const threads = liveThreads(session);
  for (const t of session.threads ?? [])
    if (t.ended && t.failure && !ui.failures.has(t.id)) {
      ui.failures.add(t.id);
      notice(`${plainCaption(t.title)}: ${t.failure}`, "error", `failure-${t.id}`);
    }
  if (!threads.some((t) => t.id === ui.active)) ui.active = threads.at(-1)?.id ?? null;
  // A box waiting for an answer brings its procedure to the front.
  const asking =
    threads.find((t) => t.id === ui.active && (t.message || t.stop)) ??
    threads.find((t) => t.message || t.stop);
  if (asking) ui.active = asking.id;

  const listed = threads.map((t) => [t.id, t.title, t.busy, (t.windows ?? []).map((w) => w.title)]);
  drawPart("list", JSON.stringify([listed, ui.active]), () =>
    f.list.replaceChildren(windowList(threads, ui.active, bringToFront)),
  );
  f.workspace.dataset.layout = ui.layout;
  for (const b of f.layoutButtons.querySelectorAll("[data-layout]"))
    b.classList.toggle("active", b.dataset.layout === ui.layout);

  const kept = captureFocus();
  drawThreads(threads);
  drawDialog(asking);
  restoreFocus(kept);
  scheduleTimers(threads);
}

function drawThreads(threads) {
  const panels = [];
  const liveKeys = new Set();
  for (const t of threads) {
    let panel = ui.panels.get(t.id);
    if (!panel) {
      panel = el(
        "div",
        { class: "thread", "data-thread": t.id },
        el("div", { class: "window-stack" }),
        el("div", { class: "thread-extras" }),
      );
      ui.panels.set(t.id, panel);
    }
    panel.classList.toggle("active", t.id === ui.active);
    panel.hidden = ui.layout === "icons" || (ui.layout === "cascade" && t.id !== ui.active);
    const windows = t.windows ?? [];
    const nodes = windows.map((w, i) => {
      const key = `${t.id}:${w.serial}`;
      liveKeys.add(key);
      const node = windowNode(t, w, i === windows.length - 1, key);
      node.style.setProperty("--depth", String(i));
      return node;
    });
    replaceIfChanged(panel.querySelector(".window-stack"), nodes);
    drawExtras(panel.querySelector(".thread-extras"), t, (token) => api.fileUrl(token));
    panels.push(panel);
  }
  for (const key of ui.windows.keys()) if (!liveKeys.has(key)) ui.windows.delete(key);
  for (const id of ui.panels.keys()) if (!threads.some((t) => t.id === id)) ui.panels.delete(id);
  ui.frame.empty ??= el(
    "div",
    { class: "workspace-empty" },
    el("p", {}, "Elija una opción del menú para empezar."),
  );
  replaceIfChanged(ui.frame.workspace, panels.length ? panels : [ui.frame.empty]);
}

// Moving a node that is already in place would take the focus from it: only change what differs.
function replaceIfChanged(parent, nodes) {
  const current = [...parent.children];
  if (current.length === nodes.length && current.every((n, i) => n === nodes[i])) return;
  parent.replaceChildren(...nodes);
}

function windowNode(thread, win, isInnermost, key) {
  const interactive = isInnermost && !thread.message && !thread.stop;
  const held =
    ui.press?.key === key ? `${ui.press.list}:${ui.press.column}:${ui.press.inside}` : "";
  const signature = `${JSON.stringify(win)}|${interactive}|${thread.busy}|${held}`;
  const cached = ui.windows.get(key);
  if (cached && cached.signature === signature) return cached.node;
  const afterMount = [];
  const node = renderWindow({
    key,
    win,
    busy: thread.busy === true,
    interactive,
    afterMount,
    post: (event, options) => post(thread.id, win.serial, event, options),
    help: () => showHelp(win),
    list: listActions(thread.id, win.serial, key),
  });
  const status = ui.status.get(key);
  if (status) node.querySelector(".window-status").textContent = status;
  ui.windows.set(key, { signature, node });
  showFieldError(key);
  // Lists put back their scroll position once the node is in the page.
  requestAnimationFrame(() => afterMount.forEach((fn) => fn()));
  return node;
}

// A file the procedure opened appears once in a new tab when the answer comes right after the
// user's action (the browser allows the tab then); it stays offered in the thread's file list.
function offerFiles(session, fromUser) {
  for (const t of session.threads ?? [])
    for (const f of t.files ?? []) {
      if (ui.seenFiles.has(f.token)) continue;
      ui.seenFiles.add(f.token);
      if (!fromUser) continue;
      // An exported list is data for a spreadsheet: it is downloaded, not shown.
      if (String(f.mime ?? "").startsWith("text/csv")) {
        const link = el("a", { href: api.fileUrl(f.token), download: f.name });
        document.body.append(link);
        link.click();
        link.remove();
        continue;
      }
      const tab = window.open(api.fileUrl(f.token), "_blank");
      if (tab) tab.opener = null;
      else notice(`Archivo listo: ${f.name}`, "info", `file-${f.token}`);
    }
}

function drawDialog(thread) {
  const layer = ui.frame.dialogs;
  const box = thread?.message ?? thread?.stop ?? null;
  const key = box ? `${thread.id}:${thread.message ? "m" : "s"}:${JSON.stringify(box)}` : "";
  if (key === ui.dialogKey) return;
  if (!box && (ui.dialogKey === DISCARD || ui.dialogKey === HELP)) return; // the front end's own
  ui.dialogKey = key;
  ui.frame.frame.inert = Boolean(box);
  if (!box) {
    layer.replaceChildren();
    return;
  }
  const answer = (event) => {
    // The next box, even one with the same text, is a new one.
    ui.dialogKey = "answered";
    post(thread.id, 0, event, { focus: "server" });
  };
  const dialog = thread.message
    ? messageDialog(thread.message, (button) => answer({ event: "answer", button }))
    : stopDialog(thread.stop, (choice) => answer({ event: "stop", answer: choice }));
  layer.replaceChildren(dialog);
  focusDialog(dialog);
}

// After a state is drawn: the focus the post asked for (the server's after Tab, Enter or a
// press; the control before after Shift+Tab), else where the user was.
function restoreFocus(kept) {
  if (ui.dialogKey) return; // the dialog has it
  const wish = ui.focusWish;
  ui.focusWish = null;
  const thread = findThread(ui.active);
  const win = innermost(thread);
  if (!win) return;
  const key = `${thread.id}:${win.serial}`;
  const node = ui.windows.get(key)?.node;
  if (!node || node.inert) return;
  if (wish?.mode === "previous" && focusBefore(node, wish.control)) return;
  if (wish?.mode === "control" && focusControl(node, wish.control)) return;
  // Only after a box is answered (the form said what is missing): a tab the user chose stays.
  if (wish?.after === "answer" && thread.waiting === win.serial && showTabOf(thread, win)) return;
  if (
    wish &&
    wish.mode !== "keep" &&
    thread.waiting === win.serial &&
    focusControl(node, win.focus)
  )
    return;
  const active = document.activeElement;
  if (active && active !== document.body && document.contains(active)) return;
  if (kept && kept.key === key && restoreCaptured(node, kept)) return;
  if (!focusControl(node, win.focus)) focusFirst(node);
}

// The server's focus on a field of a tab not shown (a required field the form stopped at): that
// tab is selected and the field gets the focus.
function showTabOf(thread, win) {
  const byId = new Map(win.controls.map((c) => [c.id, c]));
  for (let c = byId.get(win.focus); c; c = byId.get(c.parent)) {
    if (c.kind !== "tab") continue;
    const sheet = byId.get(c.parent);
    const tabs = win.controls.filter((t) => t.parent === c.parent && t.kind === "tab" && t.visible);
    const shown = tabs.find((t) => t.id === sheet?.selectedTab) ?? tabs[0];
    if (shown && shown.id !== c.id) {
      const wish = { focus: "control", control: win.focus };
      post(thread.id, win.serial, { event: "tab", control: c.id }, wish);
      return true;
    }
  }
  return false;
}

// ---- Events ----------------------------------------------------------------------------------

// Posts an event to a procedure thread. Posts go one at a time in the order they were made;
// `event` may be a function, evaluated when its turn comes (a held header press decides then
// whether the region or the list gets it). `serial` 0 names no window (a box's answer).
function post(threadId, serial, event, options = {}) {
  ui.pending++;
  ui.queue = ui.queue
    .then(async () => {
      if (!ui.frame) return;
      const body = typeof event === "function" ? event() : event;
      if (!body) return;
      const key = `${threadId}:${serial}`;
      try {
        const answer = await api.event(threadId, serial ? { ...body, window: serial } : body);
        const outcome = outcomeOf(answer);
        const refusedValue =
          !outcome.delivered && body.event === "accept" && / does not take "/.test(outcome.error);
        if (outcome.delivered && body.event === "accept") ui.changed.add(key);
        // The refusal ends with what the field expects, in Spanish: "…(@n12.2): Use el punto…".
        const hint = refusedValue ? (/\) ?: (.+)$/.exec(outcome.error) ?? [])[1] : undefined;
        if (refusedValue) ui.fieldErrors.set(key, { control: body.control, value: body.value, hint });
        else ui.fieldErrors.delete(key);
        setStatus(key, outcome.delivered || refusedValue ? "" : outcome.error);
        showFieldError(key);
        ui.focusWish = outcome.delivered
          ? { mode: options.focus ?? "keep", control: options.control, after: body.event }
          : { mode: "keep" };
        const session = sessionOf(answer);
        if (session) applySession(session, { fromUser: true });
      } catch (e) {
        handleFailure(e);
      }
    })
    .finally(() => {
      ui.pending--;
      schedulePoll();
    });
}

// A value a field refused is said in the user's words next to the field, named by its prompt;
// the field keeps the focus and is marked invalid until a value is taken.
function showFieldError(key) {
  const node = ui.windows.get(key)?.node;
  if (!node) return;
  for (const old of node.querySelectorAll(".field-error")) old.remove();
  for (const f of node.querySelectorAll("[aria-invalid]")) f.removeAttribute("aria-invalid");
  const wrong = ui.fieldErrors.get(key);
  if (!wrong) return;
  const field = node.querySelector(`[data-id="${wrong.control}"]`);
  if (!field) return;
  const prompt = field.id ? node.querySelector(`label[for="${field.id}"]`) : null;
  const name = (prompt?.textContent ?? "").trim() || field.getAttribute("data-use") || "";
  const message = el(
    "div",
    { class: "field-error", role: "alert", id: `${field.id}-error` },
    `${name} no acepta "${wrong.value ?? ""}"` + (wrong.hint ? `. ${wrong.hint}` : ""),
  );
  field.setAttribute("aria-invalid", "true");
  field.setAttribute("aria-errormessage", message.id);
  const anchor = field.closest(".combo") ?? field;
  anchor.after(message);
}

function setStatus(key, text) {
  if (text) ui.status.set(key, text);
  else ui.status.delete(key);
  const node = ui.windows.get(key)?.node;
  if (node) node.querySelector(".window-status").textContent = text;
}

function handleFailure(e) {
  // A frame already gone was told why by the first answer that said so.
  if (e instanceof ApiError && e.sessionLost) return ui.frame ? sessionLost(e) : undefined;
  notice(e.message, "error", "request");
}

async function chooseEntry(entry) {
  const local = {
    logout: signOut,
    tile: () => setLayout("tile"),
    cascade: () => setLayout("cascade"),
    arrangeIcons: () => setLayout("icons"),
    cut: () => editCommand("cut"),
    copy: () => editCommand("copy"),
    paste,
  }[entry.action];
  if (local) return local();
  try {
    const answer = await api.menu(entry.text);
    applySession(sessionOf(answer) ?? answer, { fromUser: true });
  } catch (e) {
    handleFailure(e);
  }
  schedulePoll(POLL_BUSY_MS);
}

function editCommand(command) {
  const field = ui.lastField;
  if (!field || !document.contains(field)) return;
  field.focus();
  document.execCommand(command);
}

async function paste() {
  const field = ui.lastField;
  if (!field || !document.contains(field) || field.readOnly || field.disabled) return;
  try {
    const text = await navigator.clipboard.readText();
    field.focus();
    field.setRangeText(text, field.selectionStart, field.selectionEnd, "end");
  } catch {
    notice("El navegador no permite pegar desde el menú; use Ctrl+V.", "info", "paste");
  }
}

function setLayout(layout) {
  ui.layout = layout;
  draw();
}

function bringToFront(threadId) {
  ui.active = threadId;
  if (ui.layout === "icons") ui.layout = "cascade";
  ui.focusWish = { mode: "server" };
  draw();
  if (ui.layout === "tile") ui.panels.get(threadId)?.scrollIntoView({ block: "nearest" });
}

// ---- Lists: header presses, rows, pages --------------------------------------------------------

function listActions(threadId, serial, key) {
  const viewOf = (c) => {
    const k = `${key}:${c.id}`;
    if (!ui.listScroll.has(k)) ui.listScroll.set(k, {});
    return ui.listScroll.get(k);
  };
  const mouse = (c, fields, ev) => ({
    event: "mouse",
    action: "down",
    control: c.id,
    ctrl: ev.ctrlKey,
    shift: ev.shiftKey,
    ...fields,
  });
  return {
    pressedColumn: (listId) =>
      ui.press?.key === key && ui.press.list === listId && ui.press.inside ? ui.press.column : 0,
    // A press on a header cell; a press on its resize border is reported but holds nothing.
    headerDown(c, column, ev, zone) {
      if (zone !== "resize") {
        ui.press = { key, thread: threadId, serial, list: c.id, column, inside: true };
        markPressed(true);
      }
      post(threadId, serial, mouse(c, { row: 0, column, zone }, ev));
    },
    headerPointer(c, column, action, th) {
      const p = ui.press;
      if (!p || p.key !== key || p.list !== c.id || p.column !== column) return;
      const inside = action === "enter";
      if (p.inside === inside) return;
      p.inside = inside;
      th.classList.toggle("pressed", inside);
      post(threadId, serial, () => heldPressEvent(windowOf(p), p, action));
    },
    rowDown(c, row, column, ev) {
      post(threadId, serial, mouse(c, { row, column, zone: "data" }, ev), { focus: "server" });
    },
    pick(c, row) {
      post(threadId, serial, { event: "pick", control: c.id, row }, { focus: "server" });
    },
    // An entry of the list's popup menu: the key the list takes for it, on the list.
    menu(c, key) {
      post(threadId, serial, { event: "focus", control: c.id });
      post(threadId, serial, { event: "key", key }, { focus: "server" });
    },
    // One page at a time: the wheel keeps firing while the page travels.
    page(c, to) {
      const view = viewOf(c);
      if (view.paging && performance.now() - view.paging < 1500) return;
      view.paging = performance.now();
      view.then = to === "pageUp" || to === "end" ? "bottom" : "top";
      post(threadId, serial, { event: "scroll", control: c.id, to }, { focus: "server" });
      ui.queue.then(() => (view.paging = 0));
    },
    rememberScroll(c, scroller) {
      viewOf(c).top = scroller.scrollTop;
    },
    restoreScroll(c, scroller) {
      const view = viewOf(c);
      if (view.then === "top") scroller.scrollTop = 0;
      else if (view.then === "bottom") scroller.scrollTop = scroller.scrollHeight;
      else if (typeof view.top === "number") scroller.scrollTop = view.top;
      view.then = null;
      view.top = scroller.scrollTop;
    },
  };
}

function windowOf(press) {
  return (findThread(press.thread)?.windows ?? []).find((w) => w.serial === press.serial);
}

function markPressed(on) {
  const p = ui.press;
  const node = p && ui.windows.get(p.key)?.node;
  node
    ?.querySelector(`[data-id="${p.list}"] th[data-column="${p.column}"]`)
    ?.classList.toggle("pressed", on);
}

function releasePress() {
  const p = ui.press;
  if (!p) return;
  markPressed(false);
  ui.press = null;
  post(p.thread, p.serial, () => heldPressEvent(windowOf(p), p, "up"), { focus: "server" });
}

// ---- Pushed states, polling and timers ----------------------------------------------------------

// The server pushes each newer session state over the feed (a WebSocket); the page polls only
// while the feed is closed. A state pushed while a post is on its way waits for its answer and
// is taken after it when it is still newer.
const feed = { socket: null, held: null, retries: 0, timer: 0 };

function openFeed() {
  closeFeed();
  if (!ui.frame) return;
  const socket = api.feed(
    (session) => {
      if (feed.socket !== socket) return;
      feed.retries = 0;
      if (ui.pending > 0) feed.held = session;
      else takePushed(session);
    },
    () => {
      if (feed.socket !== socket) return;
      feed.socket = null;
      if (!ui.frame) return;
      schedulePoll(0); // tells at once a session that ended
      const wait = Math.min(60000, FEED_RETRY_MS * 2 ** feed.retries++);
      feed.timer = setTimeout(openFeed, wait);
    },
  );
  feed.socket = socket;
}

function closeFeed() {
  clearTimeout(feed.timer);
  const socket = feed.socket;
  Object.assign(feed, { socket: null, held: null, timer: 0 });
  socket?.close();
}

function takePushed(session) {
  if ((session.version ?? 0) < (ui.session?.version ?? 0)) return; // older than an answer
  applySession(session);
}

function schedulePoll(delay) {
  if (!ui.frame) return;
  clearTimeout(ui.pollTimer);
  if (feed.socket && delay === undefined) {
    const held = feed.held;
    feed.held = null;
    if (held && ui.pending === 0) takePushed(held);
    return;
  }
  const busy = (ui.session?.threads ?? []).some((t) => t.busy && !t.ended);
  ui.pollTimer = setTimeout(poll, delay ?? (busy ? POLL_BUSY_MS : POLL_IDLE_MS));
}

async function poll() {
  const frame = ui.frame;
  if (!frame) return;
  if (ui.pending > 0 || document.hidden) return schedulePoll();
  try {
    const session = await api.state();
    if (ui.frame !== frame) return; // the frame went meanwhile: its answer is told already
    if (ui.pending === 0) applySession(sessionOf(session) ?? session);
  } catch (e) {
    if (ui.frame !== frame) return;
    if (e instanceof ApiError && e.sessionLost) return sessionLost(e);
  }
  schedulePoll();
}

// A window with a timer hears from it while it waits.
function scheduleTimers(threads) {
  for (const t of ui.timers.values()) clearTimeout(t);
  ui.timers.clear();
  for (const t of threads) {
    const win = innermost(t);
    if (!win || !(win.timer > 0) || t.waiting !== win.serial) continue;
    const fire = () => post(t.id, win.serial, { event: "timer" });
    ui.timers.set(t.id, setTimeout(fire, win.timer * 10));
  }
}

// ---- Notices -----------------------------------------------------------------------------------

function notice(text, kind = "info", id = "") {
  if (!ui.frame) return;
  const box = ui.frame.notices;
  if (id) box.querySelector(`[data-notice="${CSS.escape(id)}"]`)?.remove();
  const close = el(
    "button",
    { type: "button", class: "notice-close", "aria-label": "Cerrar aviso" },
    "×",
  );
  const item = el(
    "div",
    {
      class: `notice ${kind}`,
      role: kind === "error" ? "alert" : "status",
      "data-notice": id || null,
    },
    el("span", {}, text),
    close,
  );
  close.addEventListener("click", () => item.remove());
  box.append(item);
  if (kind !== "error") setTimeout(() => item.remove(), 8000);
}

// ---- Keyboard and pointer ----------------------------------------------------------------------

// A key the window (or its focused control) reports goes to it; Esc closes the window. In a
// field, Tab and Enter belong to the field (they accept it; see render.js).
function onKeyDown(ev) {
  if (!ui.frame || ui.dialogKey || ev.defaultPrevented) return;
  if (ev.target.closest?.(".menubar")) return;
  const thread = findThread(ui.active);
  const win = innermost(thread);
  const asking = thread?.message || thread?.stop;
  const code = win && !asking ? keyCode(ev) : 0;
  const focused = win?.controls.find((c) => String(c.id) === ev.target.dataset?.id);
  const reported = code && [...(win.alertKeys ?? []), ...(focused?.alertKeys ?? [])].includes(code);
  // Alt and an underlined letter: the window's control with it, else the menu with it.
  const letter = accessLetter(ev);
  if (letter && !reported) {
    const node = win && !asking ? ui.windows.get(`${thread.id}:${win.serial}`)?.node : null;
    const menu = ui.frame.menuSlot.querySelector(".menubar");
    if ((node && useAccessKey(node, letter)) || menu?.accessKey?.(letter)) ev.preventDefault();
    return;
  }
  if (!win || asking) return;
  const fieldKey =
    ev.target.matches?.("input, textarea, select") && (ev.key === "Enter" || ev.key === "Tab");
  if (reported && !fieldKey) {
    ev.preventDefault();
    post(thread.id, win.serial, { event: "key", key: code }, { focus: "server" });
  } else if (ev.key === "Escape") {
    ev.preventDefault();
    const close = () => post(thread.id, win.serial, { event: "close" }, { focus: "server" });
    if (hasTypedChanges(`${thread.id}:${win.serial}`, win, ev.target)) askDiscard(win, close);
    else close();
  } else if (ev.altKey && (ev.key === "F11" || ev.key === "F12")) {
    ev.preventDefault(); // not reported here: nothing to do, and no browser action either
  }
}

// The control of the window whose caption underlines `letter`: a button or tab is pressed, a
// prompt puts the focus on its field, a check box is ticked. False when none can take it.
function useAccessKey(node, letter) {
  for (const target of node.querySelectorAll(`[data-access-key="${CSS.escape(letter)}"]`)) {
    if (target.closest("[inert]") || target.offsetParent === null) continue;
    if (target.matches("label")) {
      const field = target.htmlFor ? document.getElementById(target.htmlFor) : null;
      if (!field || field.disabled) continue;
      if (target.classList.contains("check")) field.click();
      else field.focus();
      return true;
    }
    if (target.disabled) continue;
    target.focus();
    target.click();
    return true;
  }
  return false;
}

// A form (it has "?OK") whose fields took a typed value, or whose focused field holds text not
// yet accepted, has changes Esc would lose.
function hasTypedChanges(key, win, target) {
  if (!win.controls.some((c) => c.use === "?OK")) return false;
  if (ui.changed.has(key)) return true;
  if (!target.matches?.("input[type=text], textarea") || target.readOnly) return false;
  return target.value !== (target.dataset.sent ?? target.dataset.shown ?? target.value);
}

const DISCARD = "discard";
const HELP = "help";

// "Ayuda": the window's help panel over the frame; closing it goes back where the user was.
function showHelp(win) {
  const layer = ui.frame.dialogs;
  const back = document.activeElement;
  ui.dialogKey = HELP;
  ui.frame.frame.inert = true;
  const panel = helpPanel(win, () => {
    layer.replaceChildren();
    ui.dialogKey = "";
    ui.frame.frame.inert = false;
    back?.focus?.();
  });
  layer.replaceChildren(panel.node);
  focusDialog(panel.node);
}

// Asks before Esc closes a form with changes; No, the default, goes back to the field.
function askDiscard(win, onYes) {
  const layer = ui.frame.dialogs;
  const back = document.activeElement;
  ui.dialogKey = DISCARD;
  ui.frame.frame.inert = true;
  const question = {
    text: "¿Descartar los cambios?",
    caption: win.title,
    icon: "Question",
    buttons: ["Yes", "No"],
    default: "No",
  };
  const dialog = messageDialog(question, (button) => {
    layer.replaceChildren();
    ui.dialogKey = "";
    ui.frame.frame.inert = false;
    if (button === "Yes") onYes();
    else back?.focus?.();
  });
  layer.replaceChildren(dialog);
  focusDialog(dialog);
}

// While a mouse button is held, new states wait to be drawn; a held header press ends here.
function pointerUp() {
  ui.pointerDown = false;
  releasePress();
  // After the click that follows this release.
  setTimeout(() => {
    if (ui.session && ui.session !== ui.rendered && !ui.pointerDown) draw();
  }, 0);
}

document.addEventListener("keydown", onKeyDown);
document.addEventListener("focusin", (ev) => {
  if (ev.target.matches?.("input[type=text], textarea")) ui.lastField = ev.target;
});
document.addEventListener("pointerdown", () => (ui.pointerDown = true), true);
document.addEventListener("pointerup", pointerUp, true);
document.addEventListener("pointercancel", pointerUp, true);
// A release outside the page never reaches it: the next move without a button ends the press.
document.addEventListener(
  "pointermove",
  (ev) => {
    if (ui.pointerDown && ev.buttons === 0) pointerUp();
  },
  true,
);
document.addEventListener("visibilitychange", () => {
  if (!document.hidden && ui.frame) schedulePoll(0);
});

// A page loaded again goes on with the session its cookie names: the frame, or the choice of
// workplace when none was chosen yet; without one, the sign-in.
async function resume() {
  try {
    const answer = await api.resume();
    if (answer.started === false) {
      showChooser(root, api, answer, {
        onStarted: showFrame,
        onSignOut: signOut,
        onLost: sessionLost,
      });
    } else {
      showFrame(answer);
    }
  } catch (e) {
    api.forget();
    signInPage(e instanceof ApiError && e.status === 401 ? "" : e.message);
  }
}

resume();
