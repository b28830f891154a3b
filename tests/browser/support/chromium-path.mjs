// Where Chromium is: the one on PATH (Debian's chromium package), never a downloaded build.
// Apart from chromium.mjs so that finding it needs no npm package.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";

const NAMES = ["chromium", "chromium-browser"];

// The chromium executable on PATH, or "" when there is none.
export function findChromium() {
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of NAMES) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return "";
}
