// The page around the game: its settings from the address or the browser's
// storage, the canvas scaled to fit, the keyboard, pads, sound, pause and the
// whole screen passed to the game, recordings saved and replayed. The game
// itself (vok-tirn.js) reaches this side through Module.page.
"use strict";

const STORAGE_KEY = "vok-tirn-settings";
const RECORDING_NAME = "vok-tirn-recording.txt";
// The settings the controls keep; the address may give them and the time of day.
const SETTINGS = ["left", "right", "level", "volume", "mute"];
// Keys that would scroll the page, leave it or open the browser's own tools.
const KEPT_FROM_BROWSER = new Set(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space", "Backspace",
  "Tab", "F10", "F11", "Slash", "Quote", "Enter", "Escape", "PageUp", "PageDown", "Home", "End"]);

let link = null;          // the running game's side of the link
let audio = null;         // the page's AudioContext, made by the first key
let finished = null;      // the recording and state of a game that has ended
const exposed = {};       // for tests: window.vokTirn

function $(id) { return document.getElementById(id); }

function showMessage(text) {
  $("message").textContent = text;
  $("message").hidden = !text;
}

// The game's settings as its arguments: "--left=hunter", "--mute" ...
function argumentsOf(params) {
  const args = [];
  for (const [name, value] of params) args.push(value === "" ? "--" + name : "--" + name + "=" + value);
  return args;
}

function storedSettings() {
  try {
    const stored = JSON.parse(localStorage.getItem(STORAGE_KEY) || "{}");
    return typeof stored === "object" && stored !== null ? stored : {};
  } catch (e) {
    return {};
  }
}

function paramsOfSettings(settings) {
  const params = new URLSearchParams();
  for (const name of SETTINGS) {
    if (name === "mute") { if (settings.mute) params.append("mute", ""); }
    else if (settings[name] !== undefined && settings[name] !== "") params.append(name, String(settings[name]));
  }
  return params;
}

function controlsToSettings() {
  const form = $("controls").elements;
  return { left: form.left.value, right: form.right.value, level: form.level.value,
    volume: form.volume.value, mute: form.mute.checked };
}

function settingsToControls(params) {
  const form = $("controls").elements;
  for (const name of ["level", "volume"])
    if (params.has(name)) form[name].value = params.get(name);
  // The sides' choices come from the game: the wanted one waits for them.
  for (const name of ["left", "right"]) form[name].dataset.wanted = params.get(name) || "";
  form.mute.checked = params.has("mute");
}

// The canvas at the largest whole number of device pixels per 640 x 480 that
// fits, in the middle; smaller than one, as large as fits.
function fitCanvas() {
  const canvas = $("game"), box = $("screen");
  const ratio = window.devicePixelRatio || 1;
  const width = box.clientWidth * ratio, height = box.clientHeight * ratio;
  let scale = Math.floor(Math.min(width / 640, height / 480));
  if (scale < 1) scale = Math.min(width / 640, height / 480);
  canvas.style.width = (640 * scale / ratio) + "px";
  canvas.style.height = (480 * scale / ratio) + "px";
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if ($("screen").requestFullscreen) $("screen").requestFullscreen().catch(() => {});
}

// Browsers allow sound only after a gesture: the first key makes it.
function startSound() {
  if (audio || !window.AudioContext) return;
  audio = new AudioContext();
  quietWhenSilent();
}

// A running AudioContext keeps the browser's audio thread at work even in
// silence: it is suspended a second after its last tone has ended, and
// resumed for the next tone.
const SILENCE_BEFORE_SUSPENDING_MS = 1000;
let tonesEndAt = 0;       // on the AudioContext's clock
let silenceTimer = null;
function quietWhenSilent() {
  clearTimeout(silenceTimer);
  const left = Math.max(0, tonesEndAt - audio.currentTime) * 1000;
  silenceTimer = setTimeout(() => {
    if (audio.currentTime < tonesEndAt) quietWhenSilent();
    else audio.suspend();
  }, left + SILENCE_BEFORE_SUSPENDING_MS);
}
function soundOn() {
  if (audio.state === "suspended") audio.resume();
  quietWhenSilent();
}

function liveVolume(volume) {
  const form = $("controls").elements;
  if (form.mute.checked) return 0;
  return link && link.volumeChanged ? Number(form.volume.value) : volume;
}

function download(text) {
  const url = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  const a = document.createElement("a");
  a.href = url;
  a.download = RECORDING_NAME;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function makeLink(canvas) {
  const context = canvas.getContext("2d");
  const page = {
    events: [], waker: null, timer: null, image: null, dead: false,
    presents: 0, firstPresentAt: 0, lastPresentAt: 0, keyWaits: 0, soundHeld: false, volumeChanged: false,
    asked: { state: [], saved: [] },
    canvas,
    push(event) {
      if (page.dead) return;
      page.events.push(event);
      if (page.waker) page.waker();
    },
    wait(milliseconds) {
      // A game put away waits for ever, holding nothing but its memory.
      if (page.dead) return new Promise(() => {});
      if (page.events.length) return Promise.resolve();
      return new Promise((resolve) => {
        const done = () => { clearTimeout(page.timer); page.waker = null; resolve(); };
        page.waker = done;
        if (milliseconds >= 0) page.timer = setTimeout(done, milliseconds);
      });
    },
    show(rgba, width, height) {
      if (page.dead) return;
      if (canvas.width !== width || canvas.height !== height) { canvas.width = width; canvas.height = height; }
      if (!page.image || page.image.width !== width || page.image.height !== height)
        page.image = context.createImageData(width, height);
      page.image.data.set(rgba);
      context.putImageData(page.image, 0, 0);
      page.lastPresentAt = performance.now();
      if (!page.presents++) page.firstPresentAt = page.lastPresentAt;
    },
    sound(numbers, volume) {
      const level = liveVolume(volume);
      if (!audio || level === 0 || page.dead) return;
      if (!page.soundHeld) soundOn();
      let t = audio.currentTime;
      for (let i = 0; i + 2 < numbers.length; i += 3) {
        const [frequency, sounding, silent] = numbers.slice(i, i + 3);
        if (frequency > 0 && sounding > 0) {
          const tone = audio.createOscillator(), gain = audio.createGain();
          tone.type = "square";
          tone.frequency.value = frequency;
          gain.gain.value = level * 0.004;
          tone.connect(gain).connect(audio.destination);
          tone.start(t);
          tone.stop(t + sounding);
        }
        t += sounding + silent;
      }
      tonesEndAt = Math.max(tonesEndAt, t);
    },
    holdSound(held) {
      page.soundHeld = held;
      if (!audio) return;
      if (held) {
        clearTimeout(silenceTimer);
        audio.suspend();
      } else if (audio.currentTime < tonesEndAt) {
        soundOn();
      }
    },
    told(what, text) {
      if (page.dead) return;
      if (what === "refused") showMessage("This game cannot start: " + text + ".");
      else if (what === "started") showMessage("");
      else if (what === "key-wait") page.keyWaits++;
      else if (what === "kinds") fillKinds(text.split(" "));
      else if (what === "keys") fillKeys(text);
      else if (what === "state" || what === "saved") {
        const waiting = page.asked[what].shift();
        if (waiting) waiting(text);
        else if (finished) finished[what] = text;
      } else if (what === "ended") {
        showMessage("The game is over. New game starts another; Save recording keeps this one.");
      } else if (what === "replay-ended") {
        showMessage("The replay has ended. New game starts a game.");
      }
    },
    askState() {
      return new Promise((resolve) => { page.asked.state.push(resolve); page.push({ kind: "ask-state" }); });
    },
  };
  return page;
}

function fillKinds(kinds) {
  const form = $("controls").elements;
  for (const side of ["left", "right"]) {
    const select = form[side];
    if (select.options.length) continue;
    for (const kind of kinds) select.add(new Option(kind, kind));
    select.value = kinds.includes(select.dataset.wanted) ? select.dataset.wanted : kinds[0];
  }
}

// The key chart: a heading row, then a row a command, cells by tabs; then a
// line for the keys both players share.
function fillKeys(text) {
  const table = $("keys");
  table.textContent = "";
  const lines = text.split("\n").filter((line) => line);
  lines.forEach((line, n) => {
    if (line.startsWith("* ")) { $("other-keys").textContent = line.slice(2); return; }
    const row = table.insertRow();
    for (const cell of line.split("\t")) {
      const c = document.createElement(n === 0 ? "th" : "td");
      c.textContent = cell;
      row.appendChild(c);
    }
  });
}

// Starts the game with the arguments; a recording's text, if given, is
// written where the game reads it and played back.
function startGame(args, recording) {
  if (link) link.dead = true;
  finished = null;
  showMessage("");
  link = makeLink($("game"));
  const page = link;
  const module = {
    page, arguments: args.slice(),
    print: (text) => console.log(text), printErr: (text) => console.error(text),
    preRun: [],
  };
  if (recording) {
    module.arguments.push(recording.name);
    module.preRun.push(() => {
      module.FS.mkdir("/replay");
      module.FS.writeFile("/replay/" + recording.name, recording.text);
      module.FS.chdir("/replay");
    });
  }
  finished = {};
  window.createVokTirn(module).catch((error) => showMessage("The game cannot run here: " + error));
}

function replayFile(file) {
  if (!file) return;
  file.text().then((text) => startGame([], { name: file.name.replace(/[\/\\]/g, "_") || "recording", text }));
}

function isTextField(target) {
  return target instanceof HTMLInputElement && target.type !== "checkbox" && target.type !== "range" &&
    target.type !== "file";
}

function keyEvent(kind, e) {
  return { kind, code: e.code, key: e.key, repeat: e.repeat, numLock: e.getModifierState("NumLock"),
    command: (e.ctrlKey || e.metaKey || e.altKey) && !e.getModifierState("AltGraph") };
}

function listen() {
  window.addEventListener("keydown", (e) => {
    if (isTextField(e.target)) return;
    startSound();
    if (e.code === "F11" || (e.key === "Enter" && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (KEPT_FROM_BROWSER.has(e.code) || (e.key.length === 1 && !e.ctrlKey && !e.metaKey)) e.preventDefault();
    if (e.target instanceof HTMLSelectElement || e.target instanceof HTMLButtonElement) e.target.blur();
    link.push(keyEvent("keydown", e));
  });
  window.addEventListener("keyup", (e) => { if (!isTextField(e.target)) link.push(keyEvent("keyup", e)); });
  document.addEventListener("visibilitychange", () => { if (document.hidden) link.push({ kind: "hidden" }); });
  window.addEventListener("blur", () => link.push({ kind: "blur" }));
  window.addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  listenForPadsInSpells();

  $("controls").addEventListener("submit", (e) => {
    e.preventDefault();
    const settings = controlsToSettings();
    localStorage.setItem(STORAGE_KEY, JSON.stringify(settings));
    const params = paramsOfSettings(settings);
    history.replaceState(null, "", "?" + params.toString().replace(/=(&|$)/g, "$1"));
    startGame(argumentsOf(params));
  });
  const form = $("controls").elements;
  form.volume.addEventListener("input", () => { link.volumeChanged = true; storeControl(); });
  form.mute.addEventListener("change", storeControl);
  $("save").addEventListener("click", () => saveRecording().then((saved) => saved && download(saved.script)));
  $("recording").addEventListener("change", (e) => replayFile(e.target.files[0]));
  $("fullscreen").addEventListener("click", toggleFullscreen);
  document.addEventListener("dragover", (e) => { e.preventDefault(); $("drop").classList.add("over"); });
  document.addEventListener("dragleave", () => $("drop").classList.remove("over"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    $("drop").classList.remove("over");
    replayFile(e.dataTransfer.files[0]);
  });
}

function storeControl() {
  localStorage.setItem(STORAGE_KEY, JSON.stringify(Object.assign(storedSettings(), controlsToSettings())));
}

// The game so far: its recording and its state where the recording ends.
function saveRecording() {
  if (finished && finished.saved) return Promise.resolve({ script: finished.saved, state: finished.state });
  const page = link;
  const state = new Promise((resolve) => page.asked.state.push(resolve));
  const script = new Promise((resolve) => page.asked.saved.push(resolve));
  page.push({ kind: "save" });
  return Promise.all([script, state]).then(([script, state]) => ({ script, state }));
}

// Chromium reads the pads 250 times a second in its own process for as long as
// a page listens for them, pad or not. While no pad is attached the page
// listens in spells, a quarter of each second: a pad is found by a button held
// in a spell (Chromium tells a page of a pad only once a button of it has been
// pressed), or, once one has been, plugged in between them.
const PAD_SPELL_MS = 250, PAD_SPELLS_EVERY_MS = 1000;
let padsListened = false;
function padConnected(e) { link.push({ kind: "pad-on", number: e.gamepad.index }); pollPads(); }
function padDisconnected(e) { padsSeen.delete(e.gamepad.index); link.push({ kind: "pad-off", number: e.gamepad.index }); }
function listenForPads(on) {
  if (on === padsListened) return;
  padsListened = on;
  const how = on ? "addEventListener" : "removeEventListener";
  window[how]("gamepadconnected", padConnected);
  window[how]("gamepaddisconnected", padDisconnected);
}
function listenForPadsInSpells() {
  listenForPads(true);
  setTimeout(() => {
    // Until the last pad is told gone.
    if (!padsPolled && !padsSeen.size) listenForPads(false);
    setTimeout(listenForPadsInSpells, PAD_SPELLS_EVERY_MS - PAD_SPELL_MS);
  }, PAD_SPELL_MS);
}

// The pads' buttons and left stick, read each frame while any is attached.
let padsPolled = false;
const padsSeen = new Map();
function pollPads() {
  if (padsPolled) return;
  padsPolled = true;
  const poll = () => {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter((p) => p) : [];
    for (const pad of pads) {
      const seen = padsSeen.get(pad.index) || { buttons: [], axes: [] };
      pad.buttons.forEach((button, n) => {
        const value = button.pressed ? 1 : 0;
        if (value !== (seen.buttons[n] || 0)) link.push({ kind: "pad", number: pad.index, code: "button " + n, value });
        seen.buttons[n] = value;
      });
      pad.axes.slice(0, 2).forEach((value, n) => {
        if (value !== (seen.axes[n] || 0)) link.push({ kind: "pad", number: pad.index, code: "axis " + n, value });
        seen.axes[n] = value;
      });
      padsSeen.set(pad.index, seen);
    }
    if (pads.length) requestAnimationFrame(poll);
    else padsPolled = false;
  };
  requestAnimationFrame(poll);
}

// The page's settings: the address's, else those kept in the browser.
function startPage() {
  const given = new URLSearchParams(location.search);
  const params = given.toString() ? given : paramsOfSettings(storedSettings());
  settingsToControls(params);
  listen();
  fitCanvas();
  startGame(argumentsOf(params));
  Object.assign(exposed, {
    save: saveRecording,
    state: () => link.askState(),
    presents: () => link.presents,
    firstPresentAt: () => link.firstPresentAt,
    lastPresentAt: () => link.lastPresentAt,
    keyWaits: () => link.keyWaits,
  });
  window.vokTirn = exposed;
}
