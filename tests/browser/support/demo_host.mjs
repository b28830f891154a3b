// What every browser test file starts with and ends with: a host of its own on a fresh demo
// database, and a headless Chromium. `prepare(host)` changes the database before the server
// starts (rights, more rows); `start: false` leaves the server to the tests.
import assert from "node:assert/strict";

import { launchChromium } from "./chromium.mjs";
import { Host } from "./host.mjs";

export async function openDemoHost({ prepare, start = true } = {}) {
  const binary = process.env.PAVRQ_BINARY;
  assert.ok(binary, "PAVRQ_BINARY names the pavrq binary");
  const host = new Host(binary);
  host.initDemo();
  if (prepare) prepare(host, binary);
  const browser = await launchChromium();
  const base = start ? await host.start() : undefined;
  return { host, browser, base };
}

export async function closeDemoHost({ host, browser }) {
  await browser?.close();
  await host?.remove();
}
