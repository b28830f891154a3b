// The summary report in the browser, on a demo database of its own with one more open
// requisition of sixty articles (so the summary runs to more than one page): open the range
// window, ask for "TOTALIZADAS", accept the output dialog, see the first page in the preview,
// go to the next page, and download the report as a PDF. Run by run.mjs with the other tests.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import { chooseWarehouse, EventLog, signIn, windowTitled } from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

let host;
let browser;
let base;

const MORE_ITEMS = `
INSERT INTO RQU (CNSRQU, COMPANIA, BODEGA, NRO_RQU, ESTADO)
  VALUES ('BROWSERTEST', 'C01', '01', '00000004B', '1');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO RQUI (CNSRQU, ITEM_RQU, ARTICULO, Q_SOLICITADA)
  SELECT 'BROWSERTEST', printf('%04d', i), printf('ZZ%03d', i), i FROM n;`;

// Before the server starts: what this file needs beyond the demo data.
function prepare(host) {
  const added = spawnSync("sqlite3", [join(host.dir, "pavrq.db"), MORE_ITEMS], {
    encoding: "utf8",
  });
  assert.equal(added.status, 0, `sqlite3: ${added.stderr}`);
}

before(async () => {
  ({ host, browser, base } = await openDemoHost({ prepare }));
});

after(() => closeDemoHost({ host, browser }));

test("the summary by article is previewed page by page and downloaded as a PDF", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  const events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");

  const type = events.type.bind(events);
  const press = events.press.bind(events);

  // The entry sits in the submenu "&Informes de Requsición" of "&Requisiciones".
  await page.click('.menubar [data-menu="&Requisiciones"]');
  await page.click('.menubar [data-menu-entry="&Informes de Requsición"]');
  const entry = page.locator('.menubar [data-menu-entry="Impresión por &Rango"]');
  assert.equal(await entry.getAttribute("aria-disabled"), null, "the entry is enabled");
  await entry.click();
  const range = windowTitled(page, "Impresion de Requisiciones");
  await range.waitFor();
  await type(range, "?GLO:ESTADORQU", "TOTALIZADAS");
  await type(range, "?glo:Nro_d", "00000001");
  await type(range, "?glo:nro_h", "00000007");
  await press(range, "?Button3");

  const device = windowTitled(page, "Dispositivo de Salida");
  await device.waitFor();
  await type(device, "?LOC:ARCHIVO", "resumen");
  await press(device, "?OK");

  const preview = windowTitled(page, "Vista Previa");
  await preview.waitFor({ timeout: 30_000 });
  const pageText = preview.locator('[data-use="?Preview:PageText"]');
  const image = preview.locator('[data-use="?Preview:Page"] img');
  await image.waitFor();
  const first = (await pageText.textContent()).trim();
  const pages = Number(first.match(/^Página 1 de (\d+)$/)?.[1]);
  assert.ok(pages >= 2, `more than one page: ${first}`);
  const firstSrc = await image.getAttribute("src");
  assert.match(firstSrc, /^\/api\/file\/[0-9a-f]+$/, "the page comes by its token, not a path");
  assert.ok(
    await image.evaluate((img) => img.complete && img.naturalWidth > 500),
    "the page image is drawn",
  );

  await press(preview, "?Preview:Next");
  await page.waitForFunction(
    (n) =>
      document
        .querySelector('section[data-window-title="Vista Previa"] [data-use="?Preview:PageText"]')
        ?.textContent.trim() === `Página 2 de ${n}`,
    pages,
  );
  await page.waitForFunction(
    (src) =>
      document.querySelector('section[data-window-title="Vista Previa"] [data-use="?Preview:Page"] img')
        ?.getAttribute("src") !== src,
    firstSrc,
  );

  await press(preview, "?Preview:Pdf");
  const link = page.locator('li[data-file="resumen.pdf"] a[data-download]');
  await link.waitFor({ timeout: 15_000 });
  const href = await link.getAttribute("href");
  const head = await page.evaluate(async (url) => {
    const r = await fetch(url, { credentials: "same-origin" });
    const bytes = new Uint8Array(await r.arrayBuffer());
    return { status: r.status, start: String.fromCharCode(...bytes.slice(0, 5)), size: bytes.length };
  }, href);
  assert.equal(head.status, 200);
  assert.equal(head.start, "%PDF-");
  assert.ok(head.size > 1000, `a real PDF: ${head.size} bytes`);

  await press(preview, "?Close");
  await preview.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
  await context.close();
});
