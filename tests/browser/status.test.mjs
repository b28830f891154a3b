// The requisition status query in the browser, on a demo database of its own: open
// "&Consultas" / "&Estado / Asignación", walk from requisition 00000001 to its first item and
// to that item's assignments, and read there the quotation each supplier got and the purchase
// order that followed one of them (the other quotation has none). Run by run.mjs with the
// other browser tests.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import {
  chooseWarehouse,
  columnNumber,
  EventLog,
  listRows,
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

// Clicks the row whose cell in `column` shows `text` and waits until it is highlighted.
async function pickRow(list, column, text) {
  const row = list
    .locator("tbody tr[data-row]")
    .filter({ has: list.page().locator(`td[data-column="${column}"]`, { hasText: text }) });
  assert.equal(await row.count(), 1, `one row of ${text}`);
  await row.locator(`td[data-column="${column}"]`).click();
  await list
    .locator(`tbody tr[aria-selected="true"] td[data-column="${column}"]`, { hasText: text })
    .waitFor();
}

test("the status query walks requisition, item and assignment to quotation and order", async () => {
  const context = await browser.newContext({ viewport: { width: 1600, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");

  // The entry sits in the submenu "&Consultas" of "&Requisiciones".
  await page.click('.menubar [data-menu="&Requisiciones"]');
  await page.click('.menubar [data-menu-entry="&Consultas"]');
  const entry = page.locator('.menubar [data-menu-entry="&Estado / Asignación"]');
  assert.equal(await entry.getAttribute("aria-disabled"), null, "the entry is enabled");
  await entry.click();

  const query = windowTitled(page, "Consulta Estado de Requisiciones");
  const requisitions = query.locator('[data-use="?Browse:1"]');
  const items = query.locator('[data-use="?List"]');
  const assignments = query.locator('[data-use="?List:2"]');
  await requisitions.locator("tbody tr[data-row]").first().waitFor();
  // Read-only: no insert, change or delete; the select button only for a caller that asks.
  for (const use of ["?Insert", "?Change", "?Delete"])
    assert.equal(await query.locator(`[data-use="${use}"]`).count(), 0);
  assert.equal(await query.locator('[data-use="?Select:2"]').isVisible(), false);
  assert.equal(await query.getByText("Items de Requisición").count(), 1);
  assert.equal(await query.getByText("Asignaciones de Requisición").count(), 1);

  // Every requisition of the warehouse, whatever its state: the annulled 00000008 too.
  const number = await columnNumber(requisitions, "Requisición");
  const numbers = (await listRows(requisitions)).map((r) => r[number].trim());
  for (const n of ["00000001", "00000004", "00000008"]) assert.ok(numbers.includes(n), n);
  assert.ok(!numbers.includes("00000009"), "Bodega Planta's requisition is not listed");

  await pickRow(requisitions, number, "00000001");
  await events.settled();
  const item = await columnNumber(items, "Item");
  const article = await columnNumber(items, "Articulo");
  await page.waitForFunction(
    () =>
      document.querySelectorAll(
        'section[data-window-title="Consulta Estado de Requisiciones"] [data-use="?List"] tbody tr[data-row]',
      ).length === 2,
  );
  const itemRows = await listRows(items);
  assert.deepEqual(
    itemRows.map((r) => [r[item].trim(), r[article].trim()]),
    [
      ["0001", "FE-0005"],
      ["0002", "FE-0008"],
    ],
  );

  await pickRow(items, item, "0001");
  await events.settled();
  // Columns by place: the two groups ("Cotizacion", "Orden de Compra") both say "Nro", "Item".
  const supplier = await columnNumber(assignments, "Proveedor");
  await page.waitForFunction(
    () =>
      document.querySelectorAll(
        'section[data-window-title="Consulta Estado de Requisiciones"] [data-use="?List:2"] tbody tr[data-row]',
      ).length === 2,
  );
  const shown = (await listRows(assignments)).map((r) =>
    [supplier, supplier + 2, supplier + 3, supplier + 4, supplier + 5].map((c) => r[c].trim()),
  );
  assert.deepEqual(shown, [
    ["860001001", "00000001", "0001", "00000451", "0001"],
    ["860001006", "00000002", "0001", "", ""],
  ]);
  const names = (await listRows(assignments)).map((r) => r[supplier + 1].trim());
  assert.ok(names.every((n) => n.length > 0), "each supplier with its name");
  const groups = await assignments.locator("thead").textContent();
  assert.ok(groups.includes("Cotizacion") && groups.includes("Orden de Compra"), groups);

  await query.locator('[data-use="?Close"]').click();
  await query.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
  await context.close();
});
