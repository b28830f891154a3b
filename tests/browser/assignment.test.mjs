// The assignment path in the browser, on a demo database of its own: sign in, open
// "&Asignación", assign requisition 00000006 globally to the two suppliers its group offers,
// review its assignments and delete one after the confirmation (cancelled once first), then
// assign an item of 00000004 by item. Run by run.mjs with the other browser tests.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import {
  chooseWarehouse,
  columnNumber,
  cellsOfColumn,
  EventLog,
  listRows,
  openEntry,
  pickRow,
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

async function column(list, header) {
  return (await cellsOfColumn(list, await columnNumber(list, header))).map((t) => t.trim());
}

// Waits until the list `use` of the window titled `title` shows `n` rows.
function rowCount(page, title, use, n) {
  return page.waitForFunction(
    ([t, u, count]) =>
      [...document.querySelectorAll(`section[data-window-title="${t}"] [data-use="${u}"]`)]
        .map((l) => l.querySelectorAll("tbody tr[data-row]").length)
        .includes(count),
    [title, use, n],
  );
}

test("a requisition is assigned globally, reviewed, one assignment deleted, another assigned by item", async () => {
  const context = await browser.newContext({ viewport: { width: 1600, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");
  const press = events.press.bind(events);
  const kEntry = "Asignación de Requisiciones";
  const kReview = "Revisa Asignaciones de Requisiciones";

  await openEntry(page, "&Requisiciones", "&Asignación");
  const entry = windowTitled(page, kEntry);
  await entry.waitFor();
  const form = entry.locator('[data-use="?GLO:TIPASIG"]');
  assert.equal(await form.evaluate((s) => s.selectedOptions[0]?.text), "Global");

  // The working list: 00000006 (two items in state "1", two quotations wanted) assigned
  // globally to the two suppliers its group offers, both marked.
  await press(entry, "?Button1");
  const working = page.locator(`section[data-window-title="${kEntry}"]`).filter({
    has: page.locator('[data-use="?Browse:1"]'),
  });
  const requisitions = working.locator('[data-use="?Browse:1"]');
  await requisitions.locator("tbody tr[data-row]").first().waitFor();
  await pickRow(requisitions, "Requisicion", "00000006");
  await rowCount(page, kEntry, "?List", 2);
  await events.settled();
  assert.equal(await working.locator('[data-use="?Button6"]').isEnabled(), true);
  assert.equal(await working.locator('[data-use="?Button5"]').isEnabled(), false);
  await press(working, "?Button6");
  const global = windowTitled(page, " Asignacion Global de Requisiciones");
  await global.waitFor();
  const suppliers = global.locator('[data-use="?List"]');
  await rowCount(page, " Asignacion Global de Requisiciones", "?List", 2);
  const chosen = await column(suppliers, "Proveedor");
  for (const supplier of chosen) {
    await events.settled();
    await suppliers
      .locator("tbody tr[data-row] td", { hasText: supplier })
      .first()
      .click();
  }
  await press(global, "?Button7"); // "Marcados"
  await global.waitFor({ state: "detached" });
  await events.settled();
  assert.ok(!(await column(requisitions, "Requisicion")).includes("00000006"), "assigned");
  await press(working, "?Close");
  await working.waitFor({ state: "detached" });

  // The review: 00000006's first item has the two assignments; the confirmation cancelled
  // first changes nothing, accepted it deletes one and puts item and requisition back to "1".
  await press(entry, "?Button3");
  const review = windowTitled(page, kReview);
  await review.waitFor();
  const reviewed = review.locator('[data-use="?Browse:1"]');
  const items = review.locator('[data-use="?List"]');
  const assignments = review.locator('[data-use="?List:2"]');
  await reviewed.locator("tbody tr[data-row]").first().waitFor();
  await pickRow(reviewed, "Requisición", "00000006");
  await pickRow(items, "Item", "0001");
  await rowCount(page, kReview, "?List:2", 2);
  assert.deepEqual((await column(assignments, "Proveedor")).sort(), [...chosen].sort());

  await pickRow(assignments, "Proveedor", chosen[1]);
  await press(review, "?Button3");
  let confirm = windowTitled(page, "Confirmacion");
  await confirm.waitFor();
  await press(confirm, "?Cancel");
  const box = page.locator("[role=dialog]");
  await box.waitFor();
  assert.equal((await box.locator(".dialog-text").textContent()).trim(), "Proceso no Confirmado");
  await box.locator('[data-button="Ok"]').click();
  await box.waitFor({ state: "detached" });
  await events.settled();
  assert.equal((await listRows(assignments)).length, 2);

  await press(review, "?Button3");
  confirm = windowTitled(page, "Confirmacion");
  await confirm.waitFor();
  await press(confirm, "?Button3");
  await confirm.waitFor({ state: "detached" });
  await rowCount(page, kReview, "?List:2", 1);
  await events.settled();
  assert.deepEqual(await column(assignments, "Proveedor"), [chosen[0]]);
  await pickRow(reviewed, "Requisición", "00000006");
  assert.equal((await column(reviewed, "Estado"))[await selectedIndex(reviewed)], "1");
  await press(review, "?Close");
  await review.waitFor({ state: "detached" });

  // By item: 00000004's first item is assigned, its second is new; in the form "Por Item"
  // both buttons are offered, and "Asignar Por Item" assigns the highlighted item to every
  // supplier offered.
  await form.selectOption({ label: "Por Item" });
  await events.settled();
  await press(entry, "?Button1");
  await requisitions.locator("tbody tr[data-row]").first().waitFor();
  await pickRow(requisitions, "Requisicion", "00000004");
  await rowCount(page, kEntry, "?List", 1);
  await events.settled();
  assert.equal(await working.locator('[data-use="?Button5"]').isEnabled(), true);
  assert.equal(await working.locator('[data-use="?Button6"]').isEnabled(), true);
  await press(working, "?Button5");
  const byItem = windowTitled(page, " Asignacion por Items de Requisiciones");
  await byItem.waitFor();
  await byItem.locator('[data-use="?List"] tbody tr[data-row]').first().waitFor();
  await press(byItem, "?Button2"); // "Todos"
  await byItem.waitFor({ state: "detached" });
  await events.settled();
  assert.ok(!(await column(requisitions, "Requisicion")).includes("00000004"), "assigned");
  await press(working, "?Close");
  await working.waitFor({ state: "detached" });
  await press(entry, "?Close");
  await entry.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
  await context.close();
});

// The index of the highlighted row among a list's shown rows.
async function selectedIndex(list) {
  return list
    .locator("tbody tr[data-row]")
    .evaluateAll((rows) => rows.findIndex((r) => r.getAttribute("aria-selected") === "true"));
}
