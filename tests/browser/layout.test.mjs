// How windows sit on a laptop screen of 1280×720, on a demo database of its own: every window
// of the menu fits with its buttons in view (its body scrolls), the calendar is a month grid
// that shows the date as the field does, a wide list shares the width among its columns, and
// "Ayuda" explains the window. Run by run.mjs with the other browser tests.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import { chooseWarehouse, EventLog, openEntry, signIn, windowTitled } from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

const SCREEN = { width: 1280, height: 720 };

let host;
let browser;
let base;
let page;
let events;

before(async () => {
  ({ host, browser, base } = await openDemoHost());
  const context = await browser.newContext({ viewport: SCREEN });
  page = await context.newPage();
  events = new EventLog(page);
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");
});

after(() => closeDemoHost({ host, browser }));

// The window in front: the innermost window of the procedure shown.
const front = () => page.locator(".thread:not([hidden]) .window:not(.behind)").last();

// Opens a menu entry however deep it sits, the way a user goes there with the mouse.
async function openAnywhere(text) {
  const path = await page.evaluate((entry) => {
    const target = [...document.querySelectorAll(".menubar [data-menu-entry]")].find(
      (e) => e.dataset.menuEntry === entry,
    );
    const chain = [];
    for (let li = target.closest("li.submenu"); li; li = li.parentElement.closest("li.submenu"))
      chain.unshift(li.querySelector(":scope > .menu-entry").dataset.menuEntry);
    return { top: target.closest(".menu").querySelector("[data-menu]").dataset.menu, chain };
  }, text);
  await page.click(`.menubar [data-menu="${path.top}"]`);
  for (const sub of path.chain) await page.hover(`.menubar [data-menu-entry="${sub}"]`);
  await page.click(`.menubar [data-menu-entry="${text}"]`);
}

// Whether the window in front fits the screen with every button of its bar in view, and its
// body scrolls instead of the page.
async function checkFits(what) {
  await events.settled();
  const win = front();
  await win.waitFor();
  const box = await win.boundingBox();
  assert.ok(
    box.y + box.height <= SCREEN.height + 1,
    `${what}: window ends at ${box.y + box.height}`,
  );
  assert.ok(
    box.x + box.width <= SCREEN.width + 1,
    `${what}: window ends at x ${box.x + box.width}`,
  );
  for (const b of await win.locator(".window-buttons button").all()) {
    const r = await b.boundingBox();
    const label = `${what}: button ${await b.getAttribute("data-use")} at ${JSON.stringify(r)}`;
    assert.ok(r && r.y >= 0 && r.y + r.height <= SCREEN.height, label);
  }
  const pageScrolls = await page.evaluate(
    () => document.scrollingElement.scrollHeight > window.innerHeight + 1,
  );
  assert.equal(pageScrolls, false, `${what}: the page itself scrolls`);
}

// Closes the window in front, answering a question it asks with its default.
async function closeFront() {
  await page.keyboard.press("Escape");
  await events.settled();
  const box = page.locator('[role="dialog"] [data-default="true"]');
  if (await box.count()) {
    await box.click();
    await events.settled();
  }
}

test("every window of the menu fits 1280×720 with its buttons in view", async () => {
  const entries = await page.$$eval('.menubar [data-action="open"]', (all) =>
    all.filter((e) => e.getAttribute("aria-disabled") === null).map((e) => e.dataset.menuEntry),
  );
  assert.ok(entries.length >= 10, JSON.stringify(entries));
  for (const entry of entries) {
    const before = await page.locator(".thread").count();
    await openAnywhere(entry);
    await page.waitForFunction((n) => document.querySelectorAll(".thread").length > n, before);
    await checkFits(entry);
    await closeFront();
  }
  // Windows opened from windows: the item form (the tallest) over the requisitions.
  await openEntry(page, "&Requisiciones", "&Solicitudes");
  const browse = windowTitled(page, "Requisiciones");
  await browse.locator('[data-use="?Browse:1"] tbody tr[data-row]').first().waitFor();
  await events.press(browse, "?Insert");
  await windowTitled(page, "Insertando Items de Requisición").waitFor();
  await checkFits("the item form");
  const body = front().locator(".window-body");
  const [scroll, client] = await body.evaluate((b) => [b.scrollHeight, b.clientHeight]);
  if (scroll > client) {
    // The body scrolls to its last field while the buttons stay where they are.
    const ok = front().locator('.window-buttons [data-use="?OK"]');
    const at = (await ok.boundingBox()).y;
    await body.evaluate((b) => (b.scrollTop = b.scrollHeight));
    assert.equal((await ok.boundingBox()).y, at);
  }
  await page.keyboard.press("Escape");
  await events.settled();
});

test("the calendar is a month grid and shows the chosen date as its field does", async () => {
  await openEntry(page, "&Requisiciones", "&Manuales");
  const form = windowTitled(page, "Insertando Requisición").last();
  await form.waitFor();
  await events.press(form, "?Button5");
  const calendar = windowTitled(page, "Calendario");
  await calendar.waitFor();
  await events.settled();
  await checkFits("the calendar");

  const weekdays = await calendar
    .locator(".calendar-weekday")
    .evaluateAll((cells) =>
      cells.map((c) => ({ text: c.textContent.trim(), ...c.getBoundingClientRect().toJSON() })),
    );
  assert.deepEqual(
    weekdays.map((d) => d.text),
    ["Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sa"],
  );
  assert.ok(
    weekdays.every((d) => Math.abs(d.y - weekdays[0].y) < 1),
    "weekdays in one row",
  );
  const days = await calendar
    .locator('button[data-use^="?Dia"]')
    .evaluateAll((bs) =>
      bs.map((b) => ({ day: Number(b.textContent), ...b.getBoundingClientRect().toJSON() })),
    );
  assert.ok(days.length >= 28);
  const day = (n) => days.find((d) => d.day === n);
  const columnOf = (d) => weekdays.findIndex((w) => Math.abs(w.x - d.x) < w.width / 2);
  // Seven days make a week: a row each, under their weekdays, one week under the other.
  for (let n = 1; n <= 7; n++) assert.ok(columnOf(day(n)) >= 0, `day ${n} under a weekday`);
  assert.equal(new Set([1, 2, 3, 4, 5, 6, 7].map((n) => columnOf(day(n)))).size, 7);
  assert.equal(columnOf(day(8)), columnOf(day(1)));
  assert.ok(day(8).y > day(1).y + day(1).height / 2);
  assert.ok(day(1).y > weekdays[0].y);
  assert.equal(await calendar.locator('.window-buttons [data-use^="?Dia"]').count(), 0);

  await events.press(calendar, "?Dia15");
  await events.settled();
  const chosen = (await calendar.locator('[data-use="?Fecha"]').textContent()).trim();
  await events.press(calendar, "?OK");
  await calendar.waitFor({ state: "detached" });
  await events.settled();
  const field = await form.locator('[data-use="?RQU:F_SOLICITUD"]').inputValue();
  assert.match(field, /^15\D/);
  assert.equal(chosen, field.trim());
  await page.keyboard.press("Escape");
  const discard = page.locator('[role="dialog"] [data-button="Yes"]');
  if (await discard.count()) await discard.click();
  await events.settled();
});

test("a wide list shares its width among its columns by their widths, each header in full as its tip", async () => {
  await openEntry(page, "&Requisiciones", "&Solicitudes");
  const browse = windowTitled(page, "Requisiciones").last();
  await browse.locator('[data-use="?List"] th.column-header').first().waitFor();
  await events.settled();
  const measure = (use) =>
    browse.locator(`[data-use="${use}"]`).evaluate((list) => {
      const scroller = list.querySelector(".list-scroll");
      const headers = [...list.querySelectorAll("th.column-header")].map((th) => ({
        width: th.getBoundingClientRect().width,
        chars: Number(th.dataset.chars),
        title: th.title,
        text: th.textContent,
      }));
      return { scroll: scroller.scrollWidth, client: scroller.clientWidth, headers };
    });
  // The item list declares 305 characters: it fits a wide screen, and scrolls on a laptop's
  // or a narrow window; the requisitions fit the laptop.
  const cases = [
    [1920, "?List", false],
    [1280, "?List", true],
    [700, "?List", true],
    [1280, "?Browse:1", false],
  ];
  try {
    for (const [width, use, scrolls] of cases) {
      await page.setViewportSize({ width, height: SCREEN.height });
      await page.waitForTimeout(100);
      const what = `${use} at ${width} px`;
      const m = await measure(use);
      assert.ok(m.headers.length > 5, what);
      for (const h of m.headers) assert.equal(h.title, h.text.trim(), what);
      assert.equal(m.scroll > m.client + 1, scrolls, `${what}: ${m.scroll} / ${m.client}`);
      // Wide columns grow by the same amount per declared character; none is narrower than
      // one declared narrower.
      const broad = m.headers.filter((h) => h.chars >= 12).sort((a, b) => a.chars - b.chars);
      const [low, high] = [broad[0], broad.at(-1)];
      const perChar = (high.width - low.width) / (high.chars - low.chars);
      for (const h of broad) {
        const expected = low.width + (h.chars - low.chars) * perChar;
        assert.ok(Math.abs(h.width - expected) <= 1.5, `${what}: ${JSON.stringify(m)}`);
      }
      for (const a of m.headers)
        for (const b of m.headers)
          if (a.chars > b.chars)
            assert.ok(a.width >= b.width - 0.5, `${what}: ${a.text} < ${b.text}`);
      if (!scrolls)
        assert.ok(
          m.headers.every((h) => h.width > 30),
          what,
        );
    }
  } finally {
    await page.setViewportSize(SCREEN);
  }
});

test('"Ayuda" shows the window\'s title, its fields with prompts and tips, and its keys', async () => {
  const browse = windowTitled(page, "Requisiciones").last();
  await events.press(browse, "?Insert");
  const form = windowTitled(page, "Insertando Items de Requisición");
  await form.waitFor();
  await events.settled();
  const quantityTip = await form.locator('[data-use="?RQUI:Q_SOLICITADA"]').getAttribute("title");
  await events.press(form, "?Help");
  const help = page.locator("[data-help]");
  await help.waitFor();
  assert.match(await help.locator(".help-title").textContent(), /Insertando Items de Requisición/);
  const fields = await help
    .locator("[data-help-field]")
    .evaluateAll((rows) =>
      rows.map((r) => [
        r.dataset.helpField,
        r.querySelector(".help-prompt").textContent,
        r.querySelector(".help-tip")?.textContent ?? "",
      ]),
    );
  const quantity = fields.find(([use]) => use === "?RQUI:Q_SOLICITADA");
  assert.ok(quantity, JSON.stringify(fields));
  assert.equal(quantity[1], "Solicitada :");
  if (quantityTip) assert.equal(quantity[2], quantityTip);
  const keys = await help
    .locator("[data-help-key]")
    .evaluateAll((ks) => ks.map((k) => k.dataset.helpKey));
  for (const k of ["Tab", "Esc", "F2", "Alt+F12"]) assert.ok(keys.includes(k), `${k} in ${keys}`);
  // Esc closes the help, not the form, and the user is back in it.
  await page.keyboard.press("Escape");
  await help.waitFor({ state: "detached" });
  assert.equal(await form.count(), 1);
  assert.equal(
    await page.evaluate(() => !!document.activeElement?.closest("section.window")),
    true,
  );
  await page.keyboard.press("Escape");
  await form.waitFor({ state: "detached" });
});
