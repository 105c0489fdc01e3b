// The game's page in a real browser: the title and a played game pixel for
// pixel and state for state against the headless runner, the players' keys by
// their place on the keyboard, pause when the page is hidden or loses focus,
// bad parameters refused, a saved recording replayed on the page. Run by
// page.sh inside a network namespace of loopback only; prints "ok" or "FAIL"
// a check and exits 1 when any failed.
"use strict";

const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const { CHROMIUM, RUNNER, WORK, PAGE_URL } = process.env;
const TIME_OF_DAY = "1000";
const WAIT_LIMIT_MS = 20000;
const QUIT_STATE_PLAYING = 0;
const QUIT_STATE_ASKING = 2;

// --- The runner's side ---

function runRunner(name, script, options = []) {
  const file = path.join(WORK, name + ".script");
  fs.writeFileSync(file, script);
  execFileSync(RUNNER, [...options, file], { cwd: WORK, stdio: ["ignore", "pipe", "pipe"] });
}

// An 8-bit palette PNG, as the runner writes its screenshots, as RGBA.
function pngPixels(file) {
  const png = fs.readFileSync(file);
  let width = 0, height = 0, palette = null;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.deepStrictEqual([body[8], body[9]], [8, 3], "an 8-bit palette PNG");
    } else if (type === "PLTE") palette = body;
    else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const value = raw[y * (width + 1) + 1 + x];
      const left = x > 0 ? rows[y * width + x - 1] : 0, up = y > 0 ? rows[(y - 1) * width + x] : 0;
      const corner = x > 0 && y > 0 ? rows[(y - 1) * width + x - 1] : 0;
      const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      const predicted = [0, left, up, (left + up) >> 1, paeth][filter];
      rows[y * width + x] = (value + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    palette.copy(rgba, i * 4, rows[i] * 3, rows[i] * 3 + 3);
    rgba[i * 4 + 3] = 255;
  }
  return { width, height, rgba };
}

// --- The page's side ---

async function openPage(browser, query) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.setViewport({ width: 1300, height: 1000 });
  await page.goto(PAGE_URL + query);
  return page;
}

async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById("game");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, "base64") };
}

function samePicture(actual, expected, what) {
  assert.deepStrictEqual([actual.width, actual.height], [expected.width, expected.height], what + ": its size");
  let differing = 0, first = -1;
  for (let i = 0; i < expected.rgba.length; i += 4)
    if (expected.rgba.compare(actual.rgba, i, i + 4, i, i + 4) !== 0) {
      if (first < 0) first = i / 4;
      ++differing;
    }
  assert.strictEqual(differing, 0, `${what}: ${differing} pixels differ, the first at x ${first % expected.width}, ` +
    `y ${Math.floor(first / expected.width)}`);
}

async function until(page, what, test) {
  const limit = Date.now() + WAIT_LIMIT_MS;
  for (;;) {
    if (await test()) return;
    if (Date.now() > limit) throw new Error("timed out waiting for " + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const stateOf = async (page) => JSON.parse(await page.evaluate(() => window.vokTirn.state()));
const keyWaits = (page) => page.evaluate(() => window.vokTirn ? window.vokTirn.keyWaits() : 0);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function untilKeyWaits(page, n) {
  await until(page, `key wait ${n}`, async () => (await keyWaits(page)) >= n);
}

// Past the title and the maze screen, into play.
async function intoPlay(page) {
  await untilKeyWaits(page, 1);
  await page.keyboard.press("Space");
  await untilKeyWaits(page, 2);
  await page.keyboard.press("Space");
  await until(page, "play", async () => {
    const state = await stateOf(page);
    return state.mode === "hires" && state.ballsLeft > 0;
  });
}

async function typeKeys(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await pause(120);
  }
}

async function untilQuitState(page, quitState) {
  await until(page, "quit state " + quitState, async () => (await stateOf(page)).quitState === quitState);
}

// The keys of a recording's key lines, in order.
function recordedKeys(script) {
  return script.split("\n").filter((line) => line.startsWith("key ")).flatMap((line) => line.split(" ").slice(1));
}

// --- The checks ---

const checks = [];
const check = (name, run) => checks.push({ name, run });
const measured = [];

check("the title's canvas is the runner's title screenshot, pixel for pixel", async (browser) => {
  runRunner("title", `idle\nscreenshot ${WORK}/title.png\n`, ["--time-of-day", TIME_OF_DAY]);
  const page = await openPage(browser, "?time-of-day=" + TIME_OF_DAY);
  await untilKeyWaits(page, 1);
  samePicture(await canvasPixels(page), pngPixels(path.join(WORK, "title.png")), "the title");
  const times = await page.evaluate(() => ({ first: window.vokTirn.firstPresentAt(), now: performance.now() }));
  measured.push(`first picture on the canvas ${times.first.toFixed(0)} ms after the page began loading; ` +
    `the title complete, waiting for a key, by ${times.now.toFixed(0)} ms`);
  await page.close();
});

let savedGame = null;
check("a game played on the page, saved while it waits, replays in the runner to its state and picture", async (browser) => {
  const page = await openPage(browser, `?time-of-day=${TIME_OF_DAY}&level=2`);
  await intoPlay(page);
  await typeKeys(page, ["d", "ArrowUp", "+", "a", "ArrowRight", "-", "s", "ArrowLeft", "w", "ArrowDown"]);
  await page.keyboard.press("Escape");
  await untilQuitState(page, QUIT_STATE_ASKING);
  await page.keyboard.press("n");
  await untilQuitState(page, QUIT_STATE_PLAYING);
  await typeKeys(page, ["d", "ArrowLeft", "+"]);
  await page.keyboard.press("Escape");
  await untilQuitState(page, QUIT_STATE_ASKING);
  const saved = await page.evaluate(() => window.vokTirn.save());
  const canvas = await canvasPixels(page);
  assert.match(saved.script, /^# vok-tirn .*\nstart --time-of-day 1000(\.\d+)? --level 2\n/);
  const keys = recordedKeys(saved.script);
  for (const key of ["d", "Up", "+", "-", "a", "Right", "Escape", "n"])
    assert.ok(keys.includes(key), `the recording holds key ${key}: ${keys.join(" ")}`);
  fs.writeFileSync(path.join(WORK, "game.script"), saved.script);
  runRunner("game.replayed", saved.script + `state ${WORK}/game.json\nscreenshot ${WORK}/game.png\n`);
  assert.strictEqual(fs.readFileSync(path.join(WORK, "game.json"), "utf8"), saved.state, "the replayed state");
  samePicture(canvas, pngPixels(path.join(WORK, "game.png")), "the picture at the save");
  savedGame = { script: saved.script, picture: canvas };
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

check("a saved recording chosen on the page plays back to the same picture", async (browser) => {
  assert.ok(savedGame, "the played game's check saved a recording");
  const page = await openPage(browser, "?time-of-day=" + TIME_OF_DAY);
  await untilKeyWaits(page, 1);
  const input = await page.$("#recording");
  await input.uploadFile(path.join(WORK, "game.script"));
  await until(page, "the replay's end", () =>
    page.evaluate(() => document.getElementById("message").textContent.includes("replay has ended")));
  samePicture(await canvasPixels(page), savedGame.picture, "the replay's last picture");
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

check("a file chosen on the page that is no recording is told with its line, and no replay starts", async (browser) => {
  fs.writeFileSync(path.join(WORK, "bad.txt"), "ticks 10\nidle\n");
  const page = await openPage(browser, "?time-of-day=" + TIME_OF_DAY);
  await untilKeyWaits(page, 1);
  const presents = await page.evaluate(() => window.vokTirn.presents());
  await (await page.$("#recording")).uploadFile(path.join(WORK, "bad.txt"));
  await until(page, "the message", () => page.evaluate(() => !document.getElementById("message").hidden));
  const text = await page.evaluate(() => document.getElementById("message").textContent);
  assert.ok(text.includes("bad.txt: line 2: a replay plays"), text);
  assert.strictEqual(await page.evaluate(() => window.vokTirn.presents()), 0, "pictures of the refused replay");
  assert.ok(presents > 0);
  await page.close();
});

check("the left player's keys by their place: an AZERTY keyboard's q and z turn left and bite", async (browser) => {
  const page = await openPage(browser, "?time-of-day=" + TIME_OF_DAY);
  await intoPlay(page);
  const cdp = await page.createCDPSession();
  for (const [code, key, keyCode] of [["KeyA", "q", 81], ["KeyW", "z", 90]]) {
    const event = { code, key, text: key, unmodifiedText: key, windowsVirtualKeyCode: keyCode };
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...event });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", code, key, windowsVirtualKeyCode: keyCode });
    await pause(150);
  }
  const keys = recordedKeys((await page.evaluate(() => window.vokTirn.save())).script);
  assert.deepStrictEqual(keys, ["Space", "Space", "a", "w"], "the keys the game received");
  await page.close();
});

for (const [how, hide, show] of [
  ["hidden", () => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, () => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event("visibilitychange"));
  }],
  ["out of focus", () => window.dispatchEvent(new Event("blur")), () => window.dispatchEvent(new Event("focus"))],
]) {
  check(`a page ${how} pauses: the game's time stands, PAUSED shows beside the picture, a key carries on`, async (browser) => {
    const page = await openPage(browser, "?time-of-day=" + TIME_OF_DAY);
    await intoPlay(page);
    await pause(300);
    const before = await canvasPixels(page);
    await page.evaluate(hide);
    await until(page, "the PAUSED mark", async () => !(await canvasPixels(page)).rgba.equals(before.rgba));
    const held = (await stateOf(page)).tick;
    await pause(1000);
    assert.strictEqual((await stateOf(page)).tick, held, "ticks while paused");
    const paused = await canvasPixels(page);
    // The mark is a box in the middle of the picture; nothing else changed.
    for (let i = 0; i < paused.rgba.length; i += 4) {
      const x = (i / 4) % paused.width, y = Math.floor(i / 4 / paused.width);
      const middle = Math.abs(x - paused.width / 2) < 64 && Math.abs(y - paused.height / 2) < 32;
      if (!middle) assert.strictEqual(paused.rgba.compare(before.rgba, i, i + 4, i, i + 4), 0, `pixel ${x}, ${y}`);
    }
    await page.evaluate(show);
    await page.keyboard.press("x");
    await until(page, "time going on", async () => (await stateOf(page)).tick > held);
    const keys = recordedKeys((await page.evaluate(() => window.vokTirn.save())).script);
    assert.deepStrictEqual(keys, ["Space", "Space"], "the key that carried on is not the game's");
    await page.close();
  });
}

check("the controls start a game by the address, and the browser keeps them for the next visit", async (browser) => {
  const page = await openPage(browser, "?time-of-day=" + TIME_OF_DAY);
  await untilKeyWaits(page, 1);
  await page.select("select[name=left]", "eater");
  await page.select("select[name=right]", "hunter");
  await page.$eval("input[name=level]", (input) => { input.value = "7"; });
  await page.click("#controls button[type=submit]");
  // Both sides the computer's: it ends the screens' waits itself.
  await until(page, "the new game", () => page.evaluate(() => location.search.includes("level=7") &&
    window.vokTirn.presents() > 0));
  assert.strictEqual(await page.evaluate(() => location.search), "?left=eater&right=hunter&level=7&volume=50");
  const started = await page.evaluate(() => window.vokTirn.save());
  assert.match(started.script, /\nstart --time-of-day [0-9.]+ --level 7 --left eater --right hunter\n/);
  await page.goto(PAGE_URL);
  await until(page, "the controls filled", () => page.evaluate(() => document.forms[0].elements.left.options.length > 0));
  assert.strictEqual(await page.evaluate(() => document.forms[0].elements.level.value), "7");
  assert.deepStrictEqual(await page.evaluate(() => [document.forms[0].elements.left.value,
    document.forms[0].elements.right.value]), ["eater", "hunter"]);
  await page.close();
});

for (const [query, message] of [
  ["level=100", "level needs a whole number from 1 to 99"],
  ["left=robot", "left takes human, wanderer, grazer, eater, hunter or master"],
  ["volume=101", "volume needs a whole number from 0 to 100"],
  ["time-of-day=86400", "time-of-day needs seconds from 0 up to 86400"],
  ["speed=3", "unknown option 'speed'"],
]) {
  check(`a bad parameter (${query}) is told on the page and no game starts`, async (browser) => {
    const page = await openPage(browser, "?" + query);
    await until(page, "the message", () => page.evaluate(() => !document.getElementById("message").hidden));
    const text = await page.evaluate(() => document.getElementById("message").textContent);
    assert.ok(text.includes(message), text);
    await pause(300);
    assert.strictEqual(await page.evaluate(() => window.vokTirn.presents()), 0, "pictures shown");
    await page.close();
  });
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  let passed = 0, failed = 0;
  try {
    for (const { name, run } of checks) {
      try {
        await run(browser);
        console.log("ok: " + name);
        ++passed;
      } catch (error) {
        console.log("FAIL: " + name + ": " + (error && error.message));
        ++failed;
      }
    }
  } finally {
    await browser.close();
  }
  for (const line of measured) console.log("measured: " + line);
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((error) => {
  console.log("FAIL: " + error.message);
  process.exitCode = 1;
});
