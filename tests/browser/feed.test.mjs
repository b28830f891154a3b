// The session's news as the page gets it: pushed over the feed (a WebSocket), and polled when
// the browser has no WebSocket. A second tab of the same user opens a window; the first tab
// shows it without doing anything itself.
import assert from "node:assert/strict";
import { after, afterEach, before, beforeEach, describe, test } from "node:test";

import { DEMO_USER } from "./support/host.mjs";
import { chooseWarehouse, openEntry, signIn, windowTitled } from "./support/ui.mjs";
import { closeDemoHost, openDemoHost } from "./support/demo_host.mjs";

let host;
let browser;
let base;
const pages = [];

before(async () => {
  ({ host, browser } = await openDemoHost({ start: false }));
});

after(() => closeDemoHost({ host, browser }));

beforeEach(async () => {
  base = await host.start();
});
afterEach(async () => {
  for (const page of pages.splice(0)) await page.context().close();
  await host.stopServer();
});

async function signedIn({ withoutWebSocket = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  pages.push(page);
  page.problems = [];
  page.on("pageerror", (e) => page.problems.push(String(e)));
  if (withoutWebSocket) await page.addInitScript(() => delete window.WebSocket);
  page.sockets = [];
  page.on("websocket", (ws) => {
    const socket = { path: new URL(ws.url()).pathname, frames: [] };
    ws.on("framereceived", (f) => socket.frames.push(f.payload));
    page.sockets.push(socket);
  });
  await signIn(page, base, DEMO_USER, host.passwords[DEMO_USER]);
  await chooseWarehouse(page, "01");
  return page;
}

function pushedStates(page) {
  return page.sockets.flatMap((s) => s.frames.map((f) => JSON.parse(f)));
}

describe("news of the session", () => {
  test("the frame listens on the feed and shows what another tab opened as it is pushed", async () => {
    const first = await signedIn();
    while (first.sockets.length === 0) await first.waitForTimeout(50);
    assert.deepEqual(first.sockets.map((s) => s.path), ["/api/feed"]);
    const second = await signedIn();
    await openEntry(second, "&Requisiciones", "&Solicitudes");
    await windowTitled(second, "Requisiciones").waitFor();

    await windowTitled(first, "Requisiciones").waitFor();
    const opened = pushedStates(first).some((s) =>
      (s.threads ?? []).some((t) => t.entry === "&Solicitudes"),
    );
    assert.ok(opened, "the state with the new window came over the feed");
    assert.deepEqual(first.problems, []);
  });

  test("without WebSockets the frame polls, and still shows what another tab opened", async () => {
    const first = await signedIn({ withoutWebSocket: true });
    const second = await signedIn();
    await openEntry(second, "&Requisiciones", "&Solicitudes");
    await windowTitled(second, "Requisiciones").waitFor();
    await windowTitled(first, "Requisiciones").waitFor({ timeout: 20_000 });
    assert.deepEqual(first.sockets, []);
    assert.deepEqual(first.problems, []);
  });
});
