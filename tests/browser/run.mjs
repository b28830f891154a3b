// Runs the browser tests with node's test runner, or skips them (exit 77, which CTest counts
// as skipped) when what they need is not here: Chromium on PATH, or the npm packages
// (`npm ci` in tests/browser; scripts/test does it).
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { findChromium } from "./support/chromium-path.mjs";

const here = dirname(fileURLToPath(import.meta.url));

function skip(why) {
  console.log(`browser tests skipped: ${why}`);
  process.exit(77);
}

if (!existsSync(join(here, "node_modules", "playwright-core", "package.json")))
  skip("tests/browser/node_modules is missing (run: npm ci --prefix tests/browser)");
if (!findChromium()) skip("no chromium on PATH (Debian package: chromium)");
if (!process.env.PAVRQ_BINARY) skip("PAVRQ_BINARY does not name the pavrq binary");

// Every test file of this folder, one after another; each starts a host of its own.
const files = readdirSync(here)
  .filter((name) => name.endsWith(".test.mjs"))
  .sort()
  .map((name) => join(here, name));
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...files], {
  cwd: here,
  stdio: "inherit",
});
process.exit(run.status ?? 1);
