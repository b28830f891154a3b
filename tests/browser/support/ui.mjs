// What a user does in the front end, as the tests need it. Elements are found by the hooks the
// front end keeps stable: data-use on controls, data-window-title on windows, role="dialog" on
// message boxes, data-menu / data-menu-entry on the menu.
import assert from "node:assert/strict";

const WRONG = "Usuario o clave incorrectos";

// Signs in on the sign-in page. A refusal other than a wrong password (sign-ins are slowed
// after a failure from the same address) is waited out and tried again.
export async function signIn(page, base, user, password) {
  await page.goto(`${base}/`);
  for (let attempt = 0; ; attempt++) {
    await page.fill("#signin-user", user);
    await page.fill("#signin-password", password);
    await page.click(".signin-form button[type=submit]");
    const outcome = await Promise.race([
      page.waitForSelector(".chooser-form", { timeout: 15_000 }).then(() => ""),
      page
        .waitForFunction(
          () => document.querySelector(".signin-form [role=alert]")?.textContent.trim(),
          null,
          {
            timeout: 15_000,
          },
        )
        .then(async () => (await page.textContent(".signin-form [role=alert]")).trim()),
    ]);
    if (!outcome) return;
    if (outcome === WRONG || attempt >= 6) throw new Error(`sign-in refused: ${outcome}`);
    await page.waitForTimeout(1000 * (attempt + 1));
  }
}

// Chooses the workplace with this warehouse and waits for the menu frame.
export async function chooseWarehouse(page, warehouse) {
  await page.check(`.workplaces input[data-warehouse="${warehouse}"]`);
  await page.click(".chooser-form button[type=submit]");
  await page.waitForSelector(".frame .menubar");
}

export async function openEntry(page, menu, entry) {
  await page.click(`.menubar [data-menu="${menu}"]`);
  const item = page.locator(`.menubar [data-menu-entry="${entry}"]`);
  assert.equal(await item.getAttribute("aria-disabled"), null, `${entry} should be enabled`);
  await item.click();
}

// The window with this title that is on screen.
export function windowTitled(page, title) {
  return page.locator(`section.window[data-window-title="${title}"]:visible`);
}

// The shown cells of a list, row by row: {column number: text}.
export async function listRows(list) {
  return list
    .locator("tbody tr[data-row]")
    .evaluateAll((rows) =>
      rows.map((r) =>
        Object.fromEntries(
          [...r.querySelectorAll("td")].map((td) => [td.dataset.column, td.textContent]),
        ),
      ),
    );
}

// The column of a list with this header text (1-based, as the events count).
export async function columnNumber(list, header) {
  const n = await list
    .locator("th.column-header")
    .evaluateAll(
      (ths, text) => ths.find((th) => th.textContent.trim() === text)?.dataset.column,
      header,
    );
  assert.ok(n, `no column "${header}"`);
  return Number(n);
}

export async function cellsOfColumn(list, column) {
  return list.locator(`tbody tr[data-row] td[data-column="${column}"]`).allTextContents();
}

// Clicks the row of a list whose cell under `header` shows `text` and waits until it is the
// highlighted one.
export async function pickRow(list, header, text) {
  const column = await columnNumber(list, header);
  const cell = list.locator(`tbody tr[data-row] td[data-column="${column}"]`, { hasText: text });
  assert.equal(await cell.count(), 1, `one row of ${text}`);
  await cell.click();
  await list
    .locator(`tbody tr[aria-selected="true"] td[data-column="${column}"]`, { hasText: text })
    .waitFor();
}

// The window-protocol events a page posts, in order, with the answers they got.
export class EventLog {
  constructor(page) {
    this.page = page;
    this.answered = []; // {thread, event, status, reply}
    this.inFlight = 0;
    this.taken = 0; // events before this one were matched by next() already
    const isEvent = (request) => request.url().endsWith("/api/event");
    page.on("request", (request) => {
      if (isEvent(request)) this.inFlight++;
    });
    page.on("requestfailed", (request) => {
      if (isEvent(request)) this.inFlight--;
    });
    page.on("response", async (response) => {
      if (!isEvent(response.request())) return;
      const body = JSON.parse(response.request().postData() ?? "{}");
      let reply = null;
      try {
        reply = (await response.json()).reply ?? null;
      } catch {
        reply = null;
      }
      this.answered.push({ ...body, status: response.status(), reply });
      this.inFlight--;
    });
  }

  // The next answered event after those taken that matches; fails when the procedure did not
  // take it in.
  async delivered(match, what) {
    for (let i = 0; i < 200; i++) {
      const at = this.answered.findIndex((p, n) => n >= this.taken && match(p.event));
      if (at >= 0) {
        this.taken = at + 1;
        const found = this.answered[at];
        assert.equal(found.reply?.delivered, true, `${what}: ${JSON.stringify(found.reply)}`);
        return found.event;
      }
      await this.page.waitForTimeout(25);
    }
    const seen = this.answered.slice(this.taken).map((p) => p.event);
    assert.fail(`no ${what} was posted; posted since: ${JSON.stringify(seen)}`);
  }

  // Types a field's value and leaves it with Tab; the procedure must take it in.
  async type(win, use, value) {
    const field = win.locator(`[data-use="${use}"]`);
    await field.fill(value);
    await field.press("Tab");
    await this.delivered((e) => e.event === "accept" && e.value === value, `${use} ${value}`);
    await this.settled();
  }

  // Presses a button once everything posted before has been answered.
  async press(win, use) {
    await this.settled();
    await win.locator(`[data-use="${use}"]`).click();
  }

  // Waits until every event posted so far has its answer and the page has drawn it.
  async settled() {
    for (let quiet = 0; quiet < 3; ) {
      quiet = this.inFlight === 0 ? quiet + 1 : 0;
      await this.page.waitForTimeout(30);
    }
  }
}
