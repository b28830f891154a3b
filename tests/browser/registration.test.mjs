// The whole registration path in the browser, on a demo database of its own: sign in, open
// "&Solicitudes", insert a requisition whose requester is chosen in the employee lookup, add
// two items (one chosen in the article lookup, one typed), read them back in the item list
// with their stock and quantity on order, sort that list by a header, annul the requisition
// and see it leave the list. Run by run.mjs with the other browser tests.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { DEMO_USER } from "./support/host.mjs";
import {
  cellsOfColumn,
  chooseWarehouse,
  columnNumber,
  EventLog,
  listRows,
  openEntry,
  pickRow,
  signIn,
  windowTitled,
} from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const shots = join(here, "screenshots");

let host;
let browser;
let base;

before(async () => {
  mkdirSync(shots, { recursive: true });
  ({ host, browser, base } = await openDemoHost());
});

after(() => closeDemoHost({ host, browser }));

// The cells of each shown row under these headers, as {header: text}.
async function rowsBy(list, headers) {
  const numbers = [];
  for (const h of headers) numbers.push(await columnNumber(list, h));
  return (await listRows(list)).map((row) =>
    Object.fromEntries(headers.map((h, i) => [h, row[numbers[i]]])),
  );
}

test("a requisition is registered with two items, sorted, annulled and gone from the list", async () => {
  const context = await browser.newContext({
    viewport: { width: 1600, height: 900 }, // the item list's quantities in view
    locale: "es-CO",
  });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");

  const type = events.type.bind(events);
  // Waits until a list of the browse shows this many rows.
  const rowCount = (use, n) =>
    page.waitForFunction(
      ([list, count]) =>
        document.querySelectorAll(
          `section[data-window-title="Requisiciones"] [data-use="${list}"] tbody tr[data-row]`,
        ).length === count,
      [use, n],
    );
  const press = events.press.bind(events);

  await openEntry(page, "&Requisiciones", "&Solicitudes");
  const browse = windowTitled(page, "Requisiciones");
  const requisitions = browse.locator('[data-use="?Browse:1"]');
  const items = browse.locator('[data-use="?List"]');
  await requisitions.locator("tbody tr[data-row]").first().waitFor();
  const countBefore = (await listRows(requisitions)).length;

  // The header form, with the requester chosen in the employee lookup.
  await press(browse, "?Insert:3");
  const form = windowTitled(page, "Insertando Requisición");
  await form.waitFor();
  assert.equal(await form.locator('[data-use="?RQU:NRO_RQU"]').inputValue(), "");
  await press(form, "?CallLookup");
  const employees = windowTitled(page, "Empleados");
  const employeeList = employees.locator('[data-use="?Browse:1"]');
  await employeeList.locator("tbody tr[data-row]").first().waitFor();
  assert.equal(await form.evaluate((w) => w.inert), true, "the form waits under its lookup");
  await pickRow(employeeList, "Código", "GMEJIA");
  await press(employees, "?Select");
  await employees.waitFor({ state: "detached" });
  await page.waitForFunction(
    () =>
      document.querySelector(
        'section[data-window-title="Insertando Requisición"] [data-use="?RQU:USUARIO"]',
      )?.value === "GMEJIA",
  );
  await press(form, "?OK");
  await form.waitFor({ state: "detached" });

  // The new requisition is listed with the next number; its item list is empty.
  await rowCount("?Browse:1", countBefore + 1);
  await pickRow(requisitions, "Usuario", "GMEJIA");
  const number = (
    await requisitions.locator('tbody tr[aria-selected="true"] td').first().textContent()
  ).trim();
  assert.equal(number, "00000012", "the demo's counter stands at 11");
  await rowCount("?List", 0);

  // An item: its article, its quantity and its dimensions.
  const addItem = async (chooseArticle, quantity) => {
    await press(browse, "?Insert");
    const itemForm = windowTitled(page, "Insertando Items de Requisición");
    await itemForm.waitFor();
    const item = await itemForm.locator('[data-use="?RQUI:ITEM_RQU"]').inputValue();
    await chooseArticle(itemForm);
    await type(itemForm, "?RQUI:Q_SOLICITADA", quantity);
    // The cost centre decides the department and the area; the project is typed.
    await press(itemForm, "?Tab:2");
    await itemForm.locator('[data-use="?RQUI:CCOSTO"]').waitFor();
    await type(itemForm, "?RQUI:CCOSTO", "1100");
    assert.equal(await itemForm.locator('[data-use="?RQUI:DPTO"]').inputValue(), "ADMIN");
    assert.equal(await itemForm.locator('[data-use="?RQUI:AREA"]').inputValue(), "ADM");
    await type(itemForm, "?RQUI:PROYECTO", "GEN");
    await press(itemForm, "?OK");
    await itemForm.waitFor({ state: "detached" });
    return item;
  };
  // Item 0001: the article chosen in the lookup. The locator brings the page of "OF" up; the
  // article sits near its foot, so the list is scrolled to its end first, as a user would, and
  // must stay on that page. Item 0002: the article typed.
  const first = await addItem(async (itemForm) => {
    await press(itemForm, "?Button7");
    const articles = windowTitled(page, "Artículos");
    const articleList = articles.locator('[data-use="?Browse:1"]');
    await articleList.locator("tbody tr[data-row]").first().waitFor();
    await type(articles, "?LOC:LOCALIZADOR", "OF");
    const scroller = articleList.locator(".list-scroll");
    const below = () => scroller.evaluate((s) => s.scrollHeight - s.clientHeight - s.scrollTop);
    assert.ok((await below()) > 0, "the page is taller than its list");
    await scroller.hover();
    // A tick at a time, each let come to rest: a tick while the page rests at its end asks
    // for the next page.
    for (let i = 0; i < 20 && (await below()) > 2; i++) {
      await page.mouse.wheel(0, 120);
      for (let last = -1, now = await below(); now !== last; last = now, now = await below())
        await page.waitForTimeout(60);
    }
    await events.settled();
    const codes = await cellsOfColumn(articleList, await columnNumber(articleList, "Artículo"));
    assert.equal(codes[0], "OF-0001", "still the page the locator brought up");
    await pickRow(articleList, "Artículo", "SI-0003");
    await press(articles, "?Select");
    await articles.waitFor({ state: "detached" });
    await events.settled();
    assert.equal(await itemForm.locator('[data-use="?RQUI:ARTICULO"]').inputValue(), "SI-0003");
  }, "12");
  const second = await addItem(async (itemForm) => {
    await type(itemForm, "?RQUI:ARTICULO", "FE-0008");
  }, "5");
  assert.deepEqual([first, second], ["0001", "0002"]);

  // Both items, with the article's description and supply group, the quantity asked for and
  // the quantity on order: order 00000451 still waits for 25 of FE-0008. The stock on hand is
  // that of the item's dimensions; the demo keeps its balances without dimensions, so only its
  // form is checked here.
  await rowCount("?List", 2);
  const shown = ["Item", "Artículo", "Descripcion", "Grupo", "Solicitada", "Ordenada", "Ccosto"];
  const byItem = await rowsBy(items, [...shown, "Existencia"]);
  assert.deepEqual(
    byItem.map((r) => shown.map((h) => r[h])),
    [
      ["0001", "SI-0003", "Casco de seguridad tipo I blanco", "SI", "12.00", "0.00", "1100"],
      ["0002", "FE-0008", 'Electrodo E6013 1/8"', "FE", "5.00", "25.00", "1100"],
    ],
  );
  for (const r of byItem) assert.match(r.Existencia, /^-?\d+\.\d\d$/);

  // A click on the header "Artículo" sorts the items by article: the typed FE-0008 first.
  await events.settled();
  const article = await columnNumber(items, "Artículo");
  await items.locator(`th[data-column="${article}"]`).click();
  await events.delivered((e) => e.event === "mouse" && e.action === "up", "the header release");
  await events.settled();
  assert.equal(
    (await items.locator(`th[data-column="${article}"]`).textContent()).trim(),
    "Artículo[+]",
  );
  const itemColumn = await columnNumber(items, "Item");
  assert.deepEqual(
    (await listRows(items)).map((r) => [r[itemColumn], r[article]]),
    [
      ["0002", "FE-0008"],
      ["0001", "SI-0003"],
    ],
  );
  await page.screenshot({ path: join(shots, "registration-items.png"), fullPage: true });

  // Annulled, the requisition leaves the list of registered ones.
  await pickRow(requisitions, "Usuario", "GMEJIA");
  await press(browse, "?Button11");
  const box = page.locator("[role=dialog]");
  await box.waitFor();
  assert.equal(
    (await box.locator(".dialog-text").textContent()).trim(),
    `Seguro que desea anular la requision ${number}`,
  );
  await box.locator('[data-button="Ok"]').click();
  await box.waitFor({ state: "detached" });
  await events.delivered((e) => e.event === "answer" && e.button === "Ok", "the annulment");
  await rowCount("?Browse:1", countBefore);
  const firstCells = await requisitions
    .locator("tbody tr[data-row] td:first-child")
    .allTextContents();
  assert.ok(!firstCells.map((t) => t.trim()).includes(number), `${number} is gone`);

  await page.click(".frame-top [data-signout]");
  await page.waitForSelector(".signin-form");
  assert.deepEqual(problems, []);
  await context.close();
});
