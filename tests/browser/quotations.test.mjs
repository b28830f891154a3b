// Quotation generation and the range printout in the browser, on a demo database of its own:
// limit a run to one supplier through the classification fields, preview the quotation it would
// make, generate it, find it in the status query; then print a range of requisitions to the
// preview and download it as a PDF. Run by run.mjs with the other tests.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import {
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

let host;
let browser;
let base;

const SUPPLIER = "860001010"; // the demo's pending assignments of requisition 00000002

function sql(statement) {
  const r = spawnSync("sqlite3", [join(host.dir, "pavrq.db"), statement], { encoding: "utf8" });
  assert.equal(r.status, 0, `sqlite3: ${r.stderr}`);
  return r.stdout.trim();
}

before(async () => {
  ({ host, browser, base } = await openDemoHost());
});

after(() => closeDemoHost({ host, browser }));

test("a run limited to one supplier is previewed, generated and seen in the status query", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");
  const pending = sql(
    `SELECT COUNT(*) FROM RQUZ WHERE IDTERCERO = '${SUPPLIER}' AND COALESCE(CNSCTZ, '') = ''`,
  );
  assert.ok(Number(pending) > 0, "the demo has pending assignments of the supplier");

  const type = events.type.bind(events);
  const press = events.press.bind(events);

  await openEntry(page, "&Requisiciones", "&Generación de Cotizaciones");
  const run = windowTitled(page, "Generación de Cotizaciones");
  await run.waitFor();
  await run.locator('[data-use="?LOC:CRITERIOS"]').check();
  const criteria = windowTitled(page, "Seleccion de Campos de Clasificacion");
  await criteria.waitFor();
  const fields = criteria.locator('[data-use="?Browse:1"]');
  await pickRow(fields, "Clasificacion", "Proveedor");
  await press(criteria, "?Button2");
  const form = windowTitled(page, "Asignar Clasificacion");
  await form.waitFor();
  await type(form, "?QCL:CNS", "1");
  await type(form, "?QCL:DESDE", SUPPLIER);
  assert.equal(await form.locator('[data-use="?QCL:HASTA"]').inputValue(), SUPPLIER);
  await press(form, "?Button2");
  await form.waitFor({ state: "detached" });
  await press(criteria, "?Button3");
  await criteria.waitFor({ state: "detached" });

  // The preview lists what the run would make and writes nothing.
  await press(run, "?Preview");
  const preview = windowTitled(page, "Vista previa de Cotizaciones");
  await preview.waitFor();
  const planned = preview.locator('[data-use="?Browse:1"]');
  await planned.locator("tbody tr[data-row]").first().waitFor();
  const rows = await listRows(planned);
  assert.equal(rows.length, 1, "one quotation for the one supplier");
  const supplierColumn = await columnNumber(planned, "Proveedor");
  assert.equal(rows[0][supplierColumn].trim(), SUPPLIER);
  await press(preview, "?Close");
  await preview.waitFor({ state: "detached" });
  assert.equal(sql("SELECT COUNT(*) FROM CTZ WHERE IDTERCERO = '" + SUPPLIER + "'"), "0");

  await press(run, "?Button2");
  const box = page.locator("[role=dialog]");
  await box.waitFor();
  assert.equal((await box.locator(".dialog-text").textContent()).trim(), "Cotizaciones Generadas");
  await box.locator('[data-button="Ok"]').click();
  await run.waitFor({ state: "detached" });
  const number = sql(`SELECT NRO_CTZ FROM CTZ WHERE IDTERCERO = '${SUPPLIER}'`);
  assert.match(number, /^\d+$/, "one quotation was made");
  assert.equal(
    sql(`SELECT COUNT(*) FROM RQUZ WHERE IDTERCERO = '${SUPPLIER}' AND COALESCE(CNSCTZ, '') = ''`),
    "0",
    "every assignment of the supplier is linked",
  );

  // The status query follows the requisition's item to the new quotation.
  await page.click('.menubar [data-menu="&Requisiciones"]');
  await page.click('.menubar [data-menu-entry="&Consultas"]');
  await page.click('.menubar [data-menu-entry="&Estado / Asignación"]');
  const query = windowTitled(page, "Consulta Estado de Requisiciones");
  await query.waitFor();
  const requisitions = query.locator('[data-use="?Browse:1"]');
  await requisitions.locator("tbody tr[data-row]").first().waitFor();
  const firstColumn = await requisitions
    .locator("th.column-header")
    .first()
    .evaluate((th) => th.textContent.trim());
  await pickRow(requisitions, firstColumn, "00000002");
  const assignments = query.locator('[data-use="?List:2"]');
  await page.waitForFunction(
    (n) =>
      [
        ...document.querySelectorAll(
          'section[data-window-title="Consulta Estado de Requisiciones"] [data-use="?List:2"] tbody td',
        ),
      ].some((td) => td.textContent.trim() === n),
    number,
    { timeout: 15_000 },
  );
  assert.ok((await assignments.textContent()).includes(SUPPLIER));
  await press(query, "?Close");
  assert.deepEqual(problems, []);
  await context.close();
});

test("a range of requisitions prints to the preview and downloads as a PDF", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");
  const type = events.type.bind(events);
  const press = events.press.bind(events);

  await page.click('.menubar [data-menu="&Requisiciones"]');
  await page.click('.menubar [data-menu-entry="&Informes de Requsición"]');
  await page.click('.menubar [data-menu-entry="Impresión por &Rango"]');
  const range = windowTitled(page, "Impresion de Requisiciones");
  await range.waitFor();
  await type(range, "?glo:Nro_d", "00000001");
  await type(range, "?glo:nro_h", "00000003");
  await press(range, "?Button3");
  const device = windowTitled(page, "Dispositivo de Salida");
  await device.waitFor();
  await type(device, "?LOC:ARCHIVO", "rango");
  await press(device, "?OK");

  const preview = windowTitled(page, "Vista Previa");
  await preview.waitFor({ timeout: 30_000 });
  const image = preview.locator('[data-use="?Preview:Page"] img');
  await image.waitFor();
  assert.match(await image.getAttribute("src"), /^\/api\/file\/[0-9a-f]+$/);
  const first = (await preview.locator('[data-use="?Preview:PageText"]').textContent()).trim();
  assert.match(first, /^Página 1 de \d+$/);

  await press(preview, "?Preview:Pdf");
  const link = page.locator('li[data-file="rango.pdf"] a[data-download]');
  await link.waitFor({ timeout: 15_000 });
  const head = await page.evaluate(async (url) => {
    const r = await fetch(url, { credentials: "same-origin" });
    const bytes = new Uint8Array(await r.arrayBuffer());
    return { status: r.status, start: String.fromCharCode(...bytes.slice(0, 5)) };
  }, await link.getAttribute("href"));
  assert.equal(head.status, 200);
  assert.equal(head.start, "%PDF-");
  await press(preview, "?Close");
  await preview.waitFor({ state: "detached" });
  // The range window stays open after the run.
  await range.waitFor();
  assert.deepEqual(problems, []);
  await context.close();
});
