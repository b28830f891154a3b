// The host under test: a demo database in a temporary folder and `pavrq serve` on a free
// loopback port. The demo users' passwords are made for each run and handed over in the
// environment, as an operator would.
import { spawn, spawnSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { request } from "./http.mjs";

export const DEMO_USER = "demo"; // warehouses 01 and 02
export const DEMO_USER2 = "compras2"; // warehouse 02 only

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Host {
  constructor(binary) {
    this.binary = binary;
    this.dir = mkdtempSync(join(tmpdir(), "pavrq-browser-"));
    this.db = `sqlite:${join(this.dir, "pavrq.db")}`;
    this.passwords = {
      [DEMO_USER]: `b-${randomBytes(9).toString("base64url")}`,
      [DEMO_USER2]: `b-${randomBytes(9).toString("base64url")}`,
    };
    this.env = {
      ...process.env,
      PAVRQ_DEMO_PASSWORD: this.passwords[DEMO_USER],
      PAVRQ_DEMO_PASSWORD2: this.passwords[DEMO_USER2],
    };
    // No settings file of the developer's may change what the host does here.
    delete this.env.PAVRQ_DB;
    delete this.env.PAVRQ_LISTEN;
    this.server = null;
    this.log = "";
  }

  initDemo() {
    const run = spawnSync(this.binary, ["db", "init", "--demo", "--db", this.db], {
      cwd: this.dir,
      env: this.env,
      encoding: "utf8",
      timeout: 120_000,
    });
    if (run.status !== 0)
      throw new Error(`pavrq db init --demo failed (${run.status}):\n${run.stdout}\n${run.stderr}`);
  }

  // Starts the server and waits until it answers; a port taken meanwhile is tried again.
  async start() {
    for (let attempt = 0; attempt < 3; attempt++) {
      const port = await freePort();
      const server = spawn(
        this.binary,
        ["serve", "--listen", `127.0.0.1:${port}`, "--db", this.db],
        {
          cwd: this.dir,
          env: this.env,
          stdio: ["ignore", "pipe", "pipe"],
        },
      );
      server.stdout.on("data", (d) => (this.log += d));
      server.stderr.on("data", (d) => (this.log += d));
      let exited = false;
      server.once("exit", () => (exited = true));
      const base = `http://127.0.0.1:${port}`;
      for (let i = 0; i < 150 && !exited; i++) {
        try {
          const answer = await request(`${base}/`);
          if (answer.status === 200) {
            this.server = server;
            this.base = base;
            return base;
          }
        } catch {
          // not listening yet
        }
        await sleep(100);
      }
      server.kill("SIGKILL");
    }
    throw new Error(`pavrq serve did not start:\n${this.log}`);
  }

  // The worker processes of the server (one per signed-in session), by process id.
  workers() {
    if (!this.server) return [];
    const found = [];
    for (const name of readdirSync("/proc")) {
      if (!/^\d+$/.test(name)) continue;
      try {
        const stat = readFileSync(`/proc/${name}/stat`, "utf8");
        const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
        if (ppid !== this.server.pid) continue;
        const cmdline = readFileSync(`/proc/${name}/cmdline`, "utf8").split("\0");
        if (cmdline.includes("worker")) found.push(Number(name));
      } catch {
        // the process ended while we looked
      }
    }
    return found.sort((a, b) => a - b);
  }

  // Ends the server, and with it every session's worker.
  async stopServer() {
    const server = this.server;
    this.server = null;
    if (server && server.exitCode === null) {
      const ended = new Promise((resolve) => server.once("exit", resolve));
      server.kill("SIGTERM");
      const timer = setTimeout(() => server.kill("SIGKILL"), 5000);
      await ended;
      clearTimeout(timer);
    }
  }

  async remove() {
    await this.stopServer();
    rmSync(this.dir, { recursive: true, force: true });
  }
}
