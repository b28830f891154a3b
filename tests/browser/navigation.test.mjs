// Getting around the frame, on a demo database of its own: the menus by keyboard and mouse,
// double-clicks on lists and lookups, and a reload that keeps the session. "compras2" may add
// and delete requisitions but not change them. Run by run.mjs with the other browser tests.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { after, before, test } from "node:test";

import { DEMO_USER, DEMO_USER2 } from "./support/host.mjs";
import { chooseWarehouse, EventLog, openEntry, signIn, windowTitled } from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

let host;
let browser;
let base;

// Before the server starts: what this file needs beyond the demo data.
function prepare(host, binary) {
  const args = ["rights", "grant", "--procedure", "PAVRQ:BRWRQU", "--user", DEMO_USER2];
  args.push("--add", "--delete");
  const grant = spawnSync(binary, [...args, "--db", host.db], { env: host.env, encoding: "utf8" });
  assert.equal(grant.status, 0, grant.stderr);
}

before(async () => {
  ({ host, browser, base } = await openDemoHost({ prepare }));
});

after(() => closeDemoHost({ host, browser }));

async function signedIn(user, warehouse) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  const events = new EventLog(page);
  await signIn(page, base, user, host.passwords[user]);
  await chooseWarehouse(page, warehouse);
  return { context, page, events };
}

// Ends the session, so that the next sign-in of the user starts afresh.
async function signOut(page) {
  await page
    .locator("[data-signout]")
    .click({ timeout: 5000 })
    .catch(() => {});
  await page.waitForSelector(".signin-form", { timeout: 5000 }).catch(() => {});
}

async function requisitions(page, events) {
  await openEntry(page, "&Requisiciones", "&Solicitudes");
  const browse = windowTitled(page, "Requisiciones");
  await browse.locator('[data-use="?Browse:1"] tbody tr[data-row]').first().waitFor();
  await events.settled();
  return browse;
}

test("menus: Esc closes, the pointer moves between open menus, Alt+letter opens and picks", async () => {
  const { context, page, events } = await signedIn(DEMO_USER, "01");
  try {
    const popupOf = (menu) => page.locator(`.menu:has(> [data-menu="${menu}"]) > .menu-popup`);
    await page.click('[data-menu="&Requisiciones"]');
    assert.equal(await popupOf("&Requisiciones").isVisible(), true);
    await page.keyboard.press("Escape");
    assert.equal(await popupOf("&Requisiciones").isVisible(), false, "Esc on the open menu");

    await page.click('[data-menu="&Archivo"]');
    await page.hover('[data-menu="&Editar"]');
    assert.equal(await popupOf("&Editar").isVisible(), true, "moving over another menu opens it");
    assert.equal(await popupOf("&Archivo").isVisible(), false);
    await page.hover('[data-menu="&Ventana"]');
    assert.equal(await popupOf("&Ventana").isVisible(), true);
    await page.keyboard.press("Escape");
    assert.equal(await page.locator(".menubar .menu-popup:visible").count(), 0);

    // Two menus share the A: Alt+A goes from one to the other.
    await page.keyboard.press("Alt+a");
    assert.equal(await popupOf("&Archivo").isVisible(), true, "Alt+A");
    await page.keyboard.press("Alt+a");
    assert.equal(await popupOf("&Ayuda").isVisible(), true, "Alt+A again");
    assert.equal(await popupOf("&Archivo").isVisible(), false);
    await page.keyboard.press("Escape");
    // Alt and the underlined letter open the menu; the entry's letter picks it.
    await page.keyboard.press("Alt+r");
    assert.equal(await popupOf("&Requisiciones").isVisible(), true, "Alt+R");
    await page.keyboard.press("s");
    const browse = windowTitled(page, "Requisiciones");
    await browse.waitFor();
    await events.settled();
    // In a window, Alt and a button's letter press it: "&Cambiar" of the requisitions.
    await browse.locator('[data-use="?Browse:1"]').focus();
    await page.keyboard.press("Alt+c");
    await windowTitled(page, "Cambiando  Requisición").waitFor();
  } finally {
    await signOut(page);
    await context.close();
  }
});

test("double-click: a list with a change button changes, a lookup selects", async () => {
  const { context, page, events } = await signedIn(DEMO_USER, "01");
  try {
    const browse = await requisitions(page, events);
    await browse.locator('[data-use="?Browse:1"] tbody tr[data-row="2"] td').first().dblclick();
    const change = windowTitled(page, "Cambiando  Requisición");
    await change.waitFor();
    await events.settled();
    await page.keyboard.press("Escape");
    await change.waitFor({ state: "detached" });
    await events.settled();

    await events.press(browse, "?Insert");
    const form = windowTitled(page, "Insertando Items de Requisición");
    await form.waitFor();
    await events.settled();
    await form.locator('[data-use="?RQUI:ARTICULO"]').press("F2");
    const lookup = windowTitled(page, "Artículos");
    await lookup.waitFor();
    await events.settled();
    const row = lookup.locator('[data-use="?Browse:1"] tbody tr[data-row="3"]');
    const code = (await row.locator("td").first().textContent()).trim();
    await row.locator("td").first().dblclick();
    await lookup.waitFor({ state: "detached" });
    await events.settled();
    assert.equal((await form.locator('[data-use="?RQUI:ARTICULO"]').inputValue()).trim(), code);
  } finally {
    await signOut(page);
    await context.close();
  }
});

test("double-click without the right to change opens nothing", async () => {
  const { context, page, events } = await signedIn(DEMO_USER2, "02");
  try {
    const browse = await requisitions(page, events);
    assert.equal(await browse.locator('[data-use="?Change:3"]').count(), 0);
    await browse.locator('[data-use="?Browse:1"] tbody tr[data-row="1"] td').first().dblclick();
    await events.delivered((e) => e.event === "key" && e.key === 13, "the double click's Enter");
    await events.settled();
    assert.equal(await windowTitled(page, "View Record").count(), 0);
    assert.equal(await windowTitled(page, "Cambiando  Requisición").count(), 0);
  } finally {
    await signOut(page);
    await context.close();
  }
});

test("a reload keeps the session: the workplace chooser, then the frame with each window once", async () => {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  const events = new EventLog(page);
  try {
    await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
    await page.reload();
    await page.waitForSelector(".chooser-form");
    await chooseWarehouse(page, "01");
    const browse = await requisitions(page, events);
    await events.press(browse, "?Insert");
    await windowTitled(page, "Insertando Items de Requisición").waitFor();
    await events.settled();
    for (let i = 0; i < 2; i++) {
      await page.reload();
      await page.waitForSelector(".frame .menubar");
      await windowTitled(page, "Insertando Items de Requisición").waitFor();
      await events.settled();
      assert.equal(await page.locator(".signin-form").count(), 0);
      assert.equal(
        await page.locator('section.window[data-window-title="Requisiciones"]').count(),
        1,
      );
      assert.equal(await page.locator(".window-list-entry").count(), 1);
    }
    // The page posts with the new token: the form takes a value and closes.
    const form = windowTitled(page, "Insertando Items de Requisición");
    await events.type(form, "?RQUI:Q_SOLICITADA", "3");
    await page.keyboard.press("Escape");
    await page.locator('[role="dialog"] [data-button="Yes"]').click();
    await form.waitFor({ state: "detached" });
    // Signing out still ends it: a reload then asks for the password.
    await page.click("[data-signout]");
    await page.waitForSelector(".signin-form");
    await page.reload();
    await page.waitForSelector(".signin-form");
  } finally {
    await signOut(page);
    await context.close();
  }
});
