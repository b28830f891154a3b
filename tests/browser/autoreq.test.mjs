// The automatic generation in the browser, on a demo database of its own: run "&Automaticas"
// in warehouse 01, see the outcome, the process log open in a new tab (HE-0001's supply group
// is not defined), and the generated requisition in the requisition list. Run by run.mjs with
// the other browser tests.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import {
  cellsOfColumn,
  chooseWarehouse,
  columnNumber,
  EventLog,
  openEntry,
  signIn,
  windowTitled,
} from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

let host;
let browser;
let base;

before(async () => {
  ({ host, browser, base } = await openDemoHost());
});

after(() => closeDemoHost({ host, browser }));

test("a generation opens its log in a new tab and its requisition is in the list", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");

  await openEntry(page, "&Requisiciones", "&Automaticas");
  const win = windowTitled(page, "Generación de Requisiciones Automáticas");
  await win.waitFor();
  const requester = win.locator('[data-use="?LOC:SOLICITANTE"]');
  await requester.fill("APEREZ");
  await requester.press("Tab");
  await events.delivered((e) => e.event === "accept" && e.value === "APEREZ", "the requester");
  await events.settled();
  await win.locator('[data-use="?OkButton"]').click();

  const box = page.locator("[role=dialog]");
  await box.waitFor();
  assert.equal((await box.locator(".dialog-text").textContent()).trim(), "Requisiciones Generadas");
  assert.equal(await box.locator('[data-icon="Information"]').count(), 1);
  // The log opens in a tab of its own once the box is answered.
  const tab = context.waitForEvent("page");
  await box.locator('[data-button="Ok"]').click();
  const log = await tab;
  await log.waitForLoadState();
  const text = await log.locator("body").textContent();
  assert.match(text, /GRUPO DE SUMINISTROS NO DEFINIDO PARA EL ARTICULO HE-0001/);
  assert.ok(!/\/tmp\//.test(log.url()), "the tab's address names no path");
  await win.waitFor({ state: "detached" });

  // The generated requisition: the next number of the demo's counter, registered.
  await openEntry(page, "&Requisiciones", "&Solicitudes");
  const browse = windowTitled(page, "Requisiciones");
  const list = browse.locator('[data-use="?Browse:1"]');
  await list.locator("tbody tr[data-row]").first().waitFor();
  await events.settled();
  const users = await cellsOfColumn(list, await columnNumber(list, "Usuario"));
  assert.ok(users.includes("APEREZ"), `a requisition of APEREZ among ${users.join(", ")}`);
  assert.deepEqual(problems, []);
  await context.close();
});
