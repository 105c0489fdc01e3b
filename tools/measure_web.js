// The page's figures in headless Chromium, for tools/measure-web.sh.
"use strict";

const fs = require("node:fs");
const { execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");

const URL_BASE = process.env.PAGE_URL;
const CHROMIUM = fs.existsSync("/usr/bin/chromium") ? "/usr/bin/chromium" : "chromium";
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `median ${median(values).toFixed(0)} (${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)})`;

async function until(test, limitMs = 60000) {
  const limit = Date.now() + limitMs;
  while (!(await test())) {
    if (Date.now() > limit) throw new Error("timed out");
    await pause(20);
  }
}

// CPU seconds of a process and all below it, from /proc.
function cpuSeconds(pid) {
  const ticks = Number(execFileSync("getconf", ["CLK_TCK"]).toString());
  let total = 0;
  const walk = (p) => {
    try {
      const fields = fs.readFileSync(`/proc/${p}/stat`, "utf8").split(") ")[1].split(" ");
      total += (Number(fields[11]) + Number(fields[12])) / ticks;
      for (const child of fs.readFileSync(`/proc/${p}/task/${p}/children`, "utf8").trim().split(/\s+/).filter(Boolean))
        walk(child);
    } catch (e) { /* gone meanwhile */ }
  };
  walk(pid);
  return total;
}

// Per cent of a core that the browser's processes take over the next 10 s.
async function cpuPercent(browser) {
  const pid = browser.process().pid;
  const before = cpuSeconds(pid), start = Date.now();
  await pause(10000);
  return ((100 * (cpuSeconds(pid) - before)) / ((Date.now() - start) / 1000)).toFixed(2);
}

async function main() {
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true,
    args: process.getuid() === 0 ? ["--no-sandbox"] : [] });
  const page = await browser.newPage();
  await page.setViewport({ width: 1300, height: 1000 });
  const keyWaits = () => page.evaluate(() => window.vokTirn ? window.vokTirn.keyWaits() : 0);

  const first = [], title = [], keyToCanvas = [];
  for (let run = 0; run < 5; ++run) {
    await page.goto(URL_BASE + "?time-of-day=1000&level=60&mute");
    await until(async () => (await keyWaits()) >= 1);
    const t = await page.evaluate(() => ({ first: window.vokTirn.firstPresentAt(), now: performance.now() }));
    first.push(t.first);
    title.push(t.now);
    if (run === 0) {
      // Two spans of 10 s: the first still holds the browser's own work after
      // loading (compiling the WebAssembly further in the background).
      for (const span of ["first", "second"])
        console.log(`CPU while the title waits, all the browser's processes, ${span} 10 s: ${await cpuPercent(browser)} % of a core`);
    }
    // The key that ends the title, to the canvas showing the next screen.
    await page.evaluate(() => {
      window.measuredKeyAt = 0;
      window.addEventListener("keydown", () => { window.measuredKeyAt = performance.now(); }, { capture: true, once: true });
    });
    const shown = await page.evaluate(() => window.vokTirn.presents());
    await page.keyboard.press("Space");
    await until(() => page.evaluate((n) => window.vokTirn.presents() > n, shown));
    keyToCanvas.push(await page.evaluate(() => window.vokTirn.lastPresentAt() - window.measuredKeyAt));
    if (run === 0) {
      // Presents while the maze grows, up to its wait for a key.
      const start = await page.evaluate(() => ({ n: window.vokTirn.presents(), t: performance.now() }));
      await until(async () => (await keyWaits()) >= 2);
      const end = await page.evaluate(() => ({ n: window.vokTirn.presents(), t: window.vokTirn.lastPresentAt() }));
      const seconds = (end.t - start.t) / 1000;
      console.log(`the level-60 maze grew in ${seconds.toFixed(2)} s with ${end.n - start.n} presents: ` +
        `${((end.n - start.n) / seconds).toFixed(1)} a second`);
      // The first key has made the page's sound, which the mute keeps silent.
      for (const span of ["first", "second"])
        console.log(`CPU while the maze waits after the first key, all the browser's processes, ${span} 10 s: ${await cpuPercent(browser)} % of a core`);
    }
  }
  console.log(`page load to the first picture: ${range(first)} ms; to the title waiting for a key: ${range(title)} ms`);
  console.log(`key to canvas (the key that ends the title): ${range(keyToCanvas)} ms`);
  await browser.close();
}

main().catch((error) => { console.log("failed: " + error.message); process.exitCode = 1; });
