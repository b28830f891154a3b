// Headless Chromium for the browser tests, with the browser's own background traffic (updates,
// sync, metrics) switched off: the tests reach only the host under test.
import { chromium } from "playwright-core";

import { findChromium } from "./chromium-path.mjs";

export async function launchChromium() {
  const args = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
  ];
  // Chromium's sandbox does not start as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: findChromium(), args, headless: true });
}
