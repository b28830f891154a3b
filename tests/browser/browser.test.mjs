// The web front end against the real host: `pavrq serve` on a demo database, driven in
// headless Chromium. Run by run.mjs (CTest's browser_tests), which skips when Chromium or the
// npm packages are missing.
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, afterEach, before, beforeEach, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { DEMO_USER, DEMO_USER2 } from "./support/host.mjs";
import { request } from "./support/http.mjs";
import {
  cellsOfColumn,
  chooseWarehouse,
  columnNumber,
  listRows,
  openEntry,
  EventLog,
  signIn,
  windowTitled,
} from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, "..", "..");
const shots = join(here, "screenshots");
const LAPTOP = { width: 1366, height: 768 };

let host;
let browser;
let base;

before(async () => {
  mkdirSync(shots, { recursive: true });
  ({ host, browser } = await openDemoHost({ start: false }));
});

after(() => closeDemoHost({ host, browser }));

// A server of its own for each test: sessions (and a worker killed on purpose) never reach
// the next test. The database is shared.
const pages = [];
beforeEach(async () => {
  base = await host.start();
});
afterEach(async () => {
  for (const page of pages.splice(0)) await page.context().close();
  await host.stopServer();
});

async function newPage() {
  const context = await browser.newContext({ viewport: LAPTOP, locale: "es-CO" });
  const page = await context.newPage();
  pages.push(page);
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  page.problems = problems;
  return page;
}

async function signedIn(user, warehouse) {
  const page = await newPage();
  await signIn(page, base, user, host.passwords[user]);
  await chooseWarehouse(page, warehouse);
  return page;
}

async function signOut(page) {
  await page.click(".frame-top [data-signout]");
  await page.waitForSelector(".signin-form");
}

test("the front end sets texts as text: no markup is ever parsed from data", () => {
  const dir = join(repo, "web", "static");
  for (const name of readdirSync(dir).filter((n) => n.endsWith(".js"))) {
    const source = readFileSync(join(dir, name), "utf8");
    for (const sink of [
      "innerHTML",
      "outerHTML",
      "insertAdjacentHTML",
      "document.write",
      "createContextualFragment",
      "DOMParser",
      "eval(",
    ])
      assert.ok(!source.includes(sink), `${name} uses ${sink}`);
  }
});

describe("signing in", () => {
  test("a wrong password is refused and the right one leads to the user's workplaces", async () => {
    const page = await newPage();
    await page.goto(`${base}/`);
    await page.fill("#signin-user", DEMO_USER);
    await page.fill("#signin-password", `${host.passwords[DEMO_USER]}-no`);
    await page.click(".signin-form button[type=submit]");
    await page.waitForSelector(".signin-form [role=alert]:has-text('Usuario o clave incorrectos')");
    assert.equal(await page.locator(".chooser-form").count(), 0);
    await page.screenshot({ path: join(shots, "signin-refused.png") });

    await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
    const warehouses = await page
      .locator(".workplaces input")
      .evaluateAll((inputs) => inputs.map((i) => i.dataset.warehouse));
    assert.deepEqual(warehouses, ["01", "02"]);
    await page.screenshot({ path: join(shots, "workplaces.png") });
  });

  test("a request without the session's CSRF token is refused", async () => {
    const page = await signedIn(DEMO_USER2, "02");
    const cookies = await page.context().cookies(base);
    const session = cookies.find((c) => c.name === "pavrq_session");
    assert.ok(session?.httpOnly, "the session cookie is HttpOnly");
    const cookie = `pavrq_session=${session.value}`;
    const menu = (headers) =>
      request(`${base}/api/menu`, {
        method: "POST",
        headers: { "Content-Type": "application/json", Cookie: cookie, ...headers },
        body: JSON.stringify({ entry: "&Solicitudes" }),
      });
    assert.equal((await menu({})).status, 403, "no token");
    assert.equal((await menu({ "X-CSRF-Token": "0".repeat(64) })).status, 403, "a made-up token");
    // The cookie alone still reads the state: the refusals above were about the token.
    const state = await request(`${base}/api/state`, { headers: { Cookie: cookie } });
    assert.equal(state.status, 200);
    assert.deepEqual(state.json().threads, [], "nothing was opened by the refused posts");
    await signOut(page);
  });
});

describe("working in the menu frame", () => {
  test("open the requisitions, add one by typing into its form, answer a box, close, sign out", async () => {
    const page = await signedIn(DEMO_USER, "01");
    const events = new EventLog(page);
    assert.match(await page.textContent(".frame-who"), /Bodega 01/);
    await openEntry(page, "&Requisiciones", "&Solicitudes");
    const browse = windowTitled(page, "Requisiciones");
    await browse.waitFor();
    const list = browse.locator('[data-use="?Browse:1"]');
    await list.locator("tbody tr[data-row]").first().waitFor();
    const before = (await listRows(list)).map((r) => JSON.stringify(r));

    // Insert: the header form opens over the list; a field typed, a drop list and a check box.
    await browse.locator('[data-use="?Insert:3"]').click();
    const form = windowTitled(page, "Insertando Requisición");
    await form.waitFor();
    assert.equal(await browse.evaluate((w) => w.inert), true, "the list waits under its form");
    const delivered = (match, what) => events.delivered(match, what);
    const requester = form.locator('[data-use="?RQU:USUARIO"]');
    await requester.fill("PTORRES");
    await requester.press("Tab");
    await delivered((e) => e.event === "accept" && e.value === "PTORRES", "the requester");
    // Tab accepted the field and went on to the control the form put the focus on.
    await page.waitForFunction(
      () => (document.activeElement?.dataset.use ?? "?RQU:USUARIO") !== "?RQU:USUARIO",
    );
    assert.equal(await requester.inputValue(), "PTORRES");
    await form.locator('[data-use="?RQU:TIPO_REQ"]').selectOption({ label: "Activo Fijo" });
    await delivered((e) => e.event === "accept" && e.value === "Activo Fijo", "the kind");
    await form.locator('[data-use="?RQU:CARGOD"]').check();
    await delivered((e) => e.event === "check" && e.checked === true, "direct charge");
    await form.locator('[data-use="?OK"]').click();
    await form.waitFor({ state: "detached" });

    // The list shows the new requisition as it was entered, with its number.
    await page.waitForFunction(
      (n) =>
        document.querySelectorAll(
          'section[data-window-title="Requisiciones"] [data-use="?Browse:1"] tbody tr[data-row]',
        ).length === n,
      before.length + 1,
    );
    const rows = await listRows(list);
    const added = rows.findIndex((r) => !before.includes(JSON.stringify(r)));
    const cell = async (header) => rows[added][await columnNumber(list, header)];
    assert.equal(await cell("Usuario"), "PTORRES");
    assert.equal(await cell("Tipo Req"), "A");
    assert.equal(await cell("Cargo Directo ?"), "1");
    const number = Object.values(rows[added])[0]; // the first column: the requisition's number
    assert.match(number, /^\d+$/);
    await page.screenshot({ path: join(shots, "main.png") });
    if (process.env.PAVRQ_UPDATE_SCREENSHOTS === "1")
      copyFileSync(join(shots, "main.png"), join(repo, "docs", "screenshot-main.png"));

    // Annulling asks first: a modal box with its icon, the default button focused. No keeps it.
    const last = added + 1;
    await list.locator(`tbody tr[data-row="${last}"] td`).first().click();
    await page.waitForSelector(
      `section[data-window-title="Requisiciones"] [data-use="?Browse:1"] tr[data-row="${last}"].selected`,
    );
    await browse.locator('[data-use="?Button11"]').click();
    const box = page.locator("[role=dialog]");
    await box.waitFor();
    assert.equal(
      (await box.locator(".dialog-text").textContent()).trim(),
      `Seguro que desea anular la requision ${number}`,
    );
    assert.equal(await box.locator('[data-icon="Exclamation"] svg').count(), 1);
    assert.deepEqual(
      await box.locator("[data-button]").evaluateAll((bs) => bs.map((b) => b.dataset.button)),
      ["Ok", "No"],
    );
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.button), "Ok");
    await page.screenshot({ path: join(shots, "message-box.png") });
    await box.locator('[data-button="No"]').click();
    await box.waitFor({ state: "detached" });
    assert.equal((await listRows(list)).length, rows.length, "the requisition is still there");

    // Esc closes the window; the window list empties.
    await list.focus();
    await page.keyboard.press("Escape");
    await browse.waitFor({ state: "detached" });
    await page.waitForSelector(".window-list-empty");

    await signOut(page);
    assert.deepEqual(page.problems, []);
  });

  test("header presses, keys and the wheel reach the window as window-protocol events", async () => {
    const page = await signedIn(DEMO_USER2, "02");
    const events = new EventLog(page);
    await openEntry(page, "&Requisiciones", "&Solicitudes");
    const browse = windowTitled(page, "Requisiciones");
    const list = browse.locator('[data-use="?Browse:1"]');
    await list.locator("tbody tr[data-row]").first().waitFor();
    const listId = Number(await list.getAttribute("data-id"));
    const mouse =
      (action, more = () => true) =>
      (e) =>
        e.event === "mouse" && e.action === action && more(e);
    const kind = await columnNumber(list, "Tipo Req");
    const date = await columnNumber(list, "Solicitud");
    const headerSelector = (n) =>
      `section[data-window-title="Requisiciones"] [data-use="?Browse:1"] th[data-column="${n}"]`;
    const headers = async () => {
      await events.settled();
      return [
        await list.locator(`th[data-column="${kind}"]`).textContent(),
        await list.locator(`th[data-column="${date}"]`).textContent(),
      ];
    };
    // Holds the button on a header cell, drags off it (and back), releases.
    const drag = async (n, back) => {
      await events.settled();
      const cell = await page.locator(headerSelector(n)).boundingBox();
      const [x, y] = [cell.x + cell.width / 2, cell.y + cell.height / 2];
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x, y + cell.height + 120, { steps: 4 });
      if (back) await page.mouse.move(x, y, { steps: 4 });
      await page.mouse.up();
    };

    // A plain press and release on a header cell sorts by it: the header is marked.
    await list.locator(`th[data-column="${kind}"]`).click();
    const plain = await events.delivered(mouse("down"), "header press");
    assert.deepEqual(
      [plain.control, plain.row, plain.column, plain.ctrl, plain.shift, plain.zone],
      [listId, 0, kind, false, false, "header"],
    );
    await events.delivered(mouse("up"), "header release");
    assert.deepEqual(await headers(), ["Tipo Req[+]", "Solicitud"]);

    // Ctrl adds a column to the sort.
    await list.locator(`th[data-column="${date}"]`).click({ modifiers: ["Control"] });
    await events.delivered(
      mouse("down", (e) => e.ctrl && e.row === 0 && e.column === date),
      "Ctrl press",
    );
    assert.deepEqual(await headers(), ["Tipo Req[+1]", "Solicitud[+2]"]);

    // Released off the cell nothing sorts; dragged back onto it, the release sorts.
    await drag(kind, false);
    await events.delivered(mouse("leave"), "leaving the held cell");
    assert.deepEqual(await headers(), ["Tipo Req[+1]", "Solicitud[+2]"]);
    await drag(kind, true);
    await events.delivered(mouse("enter"), "coming back onto the held cell");
    const [kindHeader, dateHeader] = await headers();
    assert.match(kindHeader, /^Tipo Req\[[+-]\]$/);
    assert.equal(dateHeader, "Solicitud");

    // Shift drops the header sort.
    await list.locator(`th[data-column="${kind}"]`).click({ modifiers: ["Shift"] });
    await events.delivered(
      mouse("down", (e) => e.shift && e.row === 0),
      "Shift press",
    );
    assert.deepEqual(await headers(), ["Tipo Req", "Solicitud"]);

    // The wheel past the end of a list that pages asks for the next page.
    await list.locator(".list-scroll").hover();
    await page.mouse.wheel(0, 600);
    const scroll = await events.delivered((e) => e.event === "scroll", "scroll");
    assert.deepEqual([scroll.control, scroll.to], [listId, "pageDown"]);

    // Alt+F11 opens the procedure's information window; Esc closes it.
    await events.settled();
    await list.focus();
    await page.keyboard.press("Alt+F11");
    await events.delivered((e) => e.event === "key" && e.key === 1146, "Alt+F11");
    const info = windowTitled(page, "Información del Procedimiento");
    await info.waitFor();
    await page.keyboard.press("Escape");
    await info.waitFor({ state: "detached" });

    // Alt+F12 asks about the procedure's rights in a box; Esc on the box gives its Cancel.
    await events.settled();
    await list.focus();
    await page.keyboard.press("Alt+F12");
    await events.delivered((e) => e.event === "key" && e.key === 1147, "Alt+F12");
    const box = page.locator("[role=dialog]");
    await box.waitFor();
    await page.keyboard.press("Escape");
    await box.waitFor({ state: "detached" });
    const answer = await events.delivered((e) => e.event === "answer", "the box's answer");
    assert.equal(answer.button, "Cancel");
    assert.equal(await browse.count(), 1, "the list is still open");

    await signOut(page);
    assert.deepEqual(page.problems, []);
  });

  test("two users in two warehouses see only their own; a worker that ends leaves the other working", async () => {
    const first = await signedIn(DEMO_USER, "01");
    const firstWorkers = host.workers();
    const second = await signedIn(DEMO_USER2, "02");
    const secondWorker = host.workers().filter((pid) => !firstWorkers.includes(pid));
    assert.equal(secondWorker.length, 1, "the second session has a worker of its own");

    const warehousesShown = async (page) => {
      await openEntry(page, "&Requisiciones", "&Solicitudes");
      const list = windowTitled(page, "Requisiciones").locator('[data-use="?Browse:1"]');
      await list.locator("tbody tr[data-row]").first().waitFor();
      return [...new Set(await cellsOfColumn(list, await columnNumber(list, "Bodega")))];
    };
    assert.deepEqual(await warehousesShown(first), ["01"]);
    assert.deepEqual(await warehousesShown(second), ["02"]);
    await first.screenshot({ path: join(shots, "warehouse-01.png") });
    await second.screenshot({ path: join(shots, "warehouse-02.png") });

    // The first user's worker dies: that user is sent back to sign in, with the reason.
    const firstWorker = host.workers().filter((pid) => !secondWorker.includes(pid));
    assert.equal(firstWorker.length, 1);
    process.kill(firstWorker[0], "SIGKILL");
    if (await first.locator(".frame .menubar").count())
      await openEntry(first, "&Requisiciones", "&Solicitudes").catch(() => {});
    await first.waitForSelector(".signin-form [role=alert]:has-text('La sesión terminó')", {
      timeout: 15_000,
    });

    // The second user goes on: a form opens over the list and Esc closes it.
    const browse = windowTitled(second, "Requisiciones");
    await browse.locator('[data-use="?Insert:3"]').click();
    const form = windowTitled(second, "Insertando Requisición");
    await form.waitFor();
    assert.equal(await form.locator('[data-use="?RQU:BODEGA"]').inputValue(), "02");
    await form.locator('[data-use="?RQU:USUARIO"]').focus();
    await second.keyboard.press("Escape");
    await form.waitFor({ state: "detached" });
    assert.deepEqual(host.workers(), secondWorker);

    await signOut(second);
  });
});
