// How a form's fields meet what the user types, on a demo database of its own: a value a field
// refuses is said in Spanish next to the field, named by its prompt, and a field takes no more
// characters than it holds. Run by run.mjs with the other browser tests.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import { chooseWarehouse, EventLog, openEntry, signIn, windowTitled } from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

let host;
let browser;
let base;
let page;
let events;
let itemForm;

before(async () => {
  ({ host, browser, base } = await openDemoHost());
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  page = await context.newPage();
  events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");
  await openEntry(page, "&Requisiciones", "&Solicitudes");
  const browse = windowTitled(page, "Requisiciones");
  await browse.locator('[data-use="?Browse:1"] tbody tr[data-row]').first().waitFor();
  await events.settled();
  await browse.locator('[data-use="?Insert"]').click();
  itemForm = windowTitled(page, "Insertando Items de Requisición");
  await itemForm.waitFor();
});

after(() => closeDemoHost({ host, browser }));

test("a refused value is said in Spanish next to its field, by the field's prompt", async () => {
  const quantity = itemForm.locator('[data-use="?RQUI:Q_SOLICITADA"]');
  await quantity.fill("-5");
  await quantity.press("Tab");
  const message = itemForm.locator(".field-error");
  await message.waitFor();
  assert.equal(
    (await message.textContent()).trim(),
    'Solicitada : no acepta "-5". El campo no admite valores negativos',
  );
  assert.equal(await quantity.getAttribute("aria-invalid"), "true");
  // Beside the field, in view, and the English protocol text is not what the user reads.
  const [fieldBox, messageBox] = [await quantity.boundingBox(), await message.boundingBox()];
  assert.ok(messageBox.y >= fieldBox.y && messageBox.y < fieldBox.y + 3 * fieldBox.height);
  assert.ok(messageBox.y + messageBox.height <= 768, "the message is on screen");
  assert.equal((await itemForm.locator(".window-status").textContent()).trim(), "");
  // A decimal comma is told with the form the field expects.
  await quantity.fill("12,5");
  await quantity.press("Tab");
  await itemForm
    .locator(".field-error", { hasText: "Use el punto para los decimales: 12.5" })
    .waitFor();
  // A value the field takes clears it.
  await quantity.fill("5");
  await quantity.press("Tab");
  await events.delivered((e) => e.event === "accept" && e.value === "5", "quantity 5");
  await events.settled();
  assert.equal(await itemForm.locator(".field-error").count(), 0);
  assert.equal(await quantity.getAttribute("aria-invalid"), null);
});

test("a field takes no more characters than it holds", async () => {
  for (const [use, width] of [
    ["?RQUI:DESCRIPCION", 250],
    ["?RQUI:ITEM_RQU", 4],
    ["?RQUI:Q_SOLICITADA", 12],
  ]) {
    const field = itemForm.locator(`[data-use="${use}"]`);
    await field.click();
    await field.press("Control+A");
    await page.keyboard.type("9".repeat(width + 20));
    assert.equal((await field.inputValue()).length, width, use);
  }
});

test('"..." buttons are out of the Tab path, named, and pressed by F2 in their code field', async () => {
  const lookups = itemForm.locator("button.lookup");
  assert.ok((await lookups.count()) > 0);
  for (const b of await lookups.all()) {
    const use = await b.getAttribute("data-use");
    assert.equal(await b.getAttribute("tabindex"), "-1", use);
    assert.match((await b.getAttribute("aria-label")) ?? "", /^Buscar \S/, use);
    assert.ok(((await b.getAttribute("title")) ?? "").trim(), use);
  }
  // Tab from the article goes on to a field, never to its "..." button.
  const article = itemForm.locator('[data-use="?RQUI:ARTICULO"]');
  await article.fill("FE-0008");
  await article.press("Tab");
  await events.delivered((e) => e.event === "accept" && e.value === "FE-0008", "article");
  await events.settled();
  const focused = await page.evaluate(() => ({
    tag: document.activeElement?.tagName,
    lookup: document.activeElement?.classList.contains("lookup"),
  }));
  assert.equal(focused.lookup, false, JSON.stringify(focused));
  // F2 in the article opens the article lookup.
  await article.focus();
  await article.press("F2");
  const articles = windowTitled(page, "Artículos");
  await articles.waitFor();
  await events.settled();
  await page.keyboard.press("Escape");
  await articles.waitFor({ state: "detached" });
  await events.settled();
});

test("Esc on a form with typed changes asks first, No by default; without changes it closes", async () => {
  const dialog = page.locator('[role="dialog"]');
  await itemForm.locator('[data-use="?RQUI:Q_SOLICITADA"]').focus();
  await page.keyboard.press("Escape");
  await dialog.waitFor();
  assert.match(await dialog.textContent(), /¿Descartar los cambios\?/);
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.button), "No");
  await page.keyboard.press("Enter");
  await dialog.waitFor({ state: "detached" });
  assert.equal(await itemForm.count(), 1, "No keeps the form open");
  await page.keyboard.press("Escape");
  await dialog.locator('[data-button="Yes"]').click();
  await itemForm.waitFor({ state: "detached" });

  const browse = windowTitled(page, "Requisiciones");
  await events.settled();
  await browse.locator('[data-use="?Insert"]').click();
  const fresh = windowTitled(page, "Insertando Items de Requisición");
  await fresh.waitFor();
  await events.settled();
  await fresh.locator('[data-use="?RQUI:Q_SOLICITADA"]').focus();
  await page.keyboard.press("Escape");
  await fresh.waitFor({ state: "detached" });
  assert.equal(await dialog.count(), 0);
});

test("a required field on another tab: that tab is selected and the field has the focus", async () => {
  const browse = windowTitled(page, "Requisiciones");
  await events.settled();
  await browse.locator('[data-use="?Insert"]').click();
  const form = windowTitled(page, "Insertando Items de Requisición");
  await form.waitFor();
  await events.settled();
  for (const [use, value] of [
    ["?RQUI:ARTICULO", "FE-0008"],
    ["?RQUI:Q_SOLICITADA", "5"],
  ]) {
    await form.locator(`[data-use="${use}"]`).fill(value);
    await form.locator(`[data-use="${use}"]`).press("Tab");
    await events.delivered((e) => e.event === "accept" && e.value === value, use);
    await events.settled();
  }
  await form.locator('[data-use="?OK"]').click();
  // The form says which field is required; once the box is answered, the field is in view.
  const box = page.locator('[role="dialog"]');
  await box.waitFor();
  assert.match(await box.textContent(), /requerido/);
  await page.keyboard.press("Enter");
  await box.waitFor({ state: "detached" });
  await form.locator('[data-tab="?Tab:2"]').waitFor();
  await events.settled();
  const focused = await page.evaluate(() => ({
    use: document.activeElement?.dataset.use,
    tab: document.activeElement?.closest("[data-tab]")?.dataset.tab,
  }));
  assert.equal(focused.tab, "?Tab:2", JSON.stringify(focused));
  assert.equal(focused.use, "?RQUI:CCOSTO");
});
