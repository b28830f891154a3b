// The supplier queries in the browser, on a demo database of their own: the ranking of a
// group's suppliers opened from "&Consulta Proveedores", and one list exported from its popup
// menu ("Exportar") and another by Ctrl+E: each arrives as a download whose CSV holds the rows
// the list shows, under its headers. Run by run.mjs with the other browser tests.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import { chooseWarehouse, EventLog, listRows, signIn, windowTitled } from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

let host;
let browser;
let base;

before(async () => {
  ({ host, browser, base } = await openDemoHost());
});

after(() => closeDemoHost({ host, browser }));

// The lines of a downloaded CSV file as fields: the byte-order mark checked and dropped.
function csvLines(path) {
  const bytes = readFileSync(path);
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], "UTF-8 with a byte-order mark");
  return bytes
    .subarray(3)
    .toString("utf8")
    .split("\r\n")
    .filter((l) => l !== "")
    .map((l) => l.split(";"));
}

// The headers and the shown rows of a list, as the export should write them.
async function shownTable(list) {
  const headers = await list
    .locator("th.column-header")
    .evaluateAll((ths) => ths.map((th) => [th.dataset.column, th.textContent.trim()]));
  const rows = await listRows(list);
  return {
    headers: headers.map(([, h]) => h),
    rows: rows.map((r) => headers.map(([n]) => (r[n] ?? "").trim())),
  };
}

test("the ranking query exports one list from its popup menu and another by Ctrl+E", async () => {
  const context = await browser.newContext({
    viewport: { width: 1600, height: 900 },
    locale: "es-CO",
    acceptDownloads: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");

  await page.click('.menubar [data-menu="&Requisiciones"]');
  await page.click('.menubar [data-menu-entry="&Consulta Proveedores"]');
  await page.click('.menubar [data-menu-entry="&Ranking Por Grupo de Suministro"]');
  const win = windowTitled(page, "Ranking de Proveedores");
  const groups = win.locator('[data-use="?Browse:1"]');
  const ranking = win.locator('[data-use="?List"]');
  await groups.locator("tbody tr[data-row]").first().waitFor();
  await ranking.locator("tbody tr[data-row]").first().waitFor();
  await events.settled();

  // The popup menu offers "Exportar"; choosing it downloads the groups.
  const wanted = await shownTable(groups);
  await groups.locator("tbody tr[data-row]").first().click({ button: "right" });
  const entry = groups.locator('[data-popup-entry="Exportar"]');
  await entry.waitFor();
  const [download] = await Promise.all([page.waitForEvent("download"), entry.click()]);
  assert.equal(download.suggestedFilename(), "Ranking de Proveedores.csv");
  const lines = csvLines(await download.path());
  assert.deepEqual(lines[0], wanted.headers);
  assert.deepEqual(lines.slice(1), wanted.rows);

  // Ctrl+E on the ranking list downloads its rows.
  await events.settled();
  const rankingWanted = await shownTable(ranking);
  await ranking.locator("tbody tr[data-row] td").first().click();
  await events.settled();
  await ranking.focus();
  const [second] = await Promise.all([
    page.waitForEvent("download"),
    page.keyboard.press("Control+e"),
  ]);
  const rankingLines = csvLines(await second.path());
  assert.deepEqual(rankingLines[0], rankingWanted.headers);
  assert.deepEqual(rankingLines.slice(1), rankingWanted.rows);

  assert.deepEqual(problems, []);
  await context.close();
});
