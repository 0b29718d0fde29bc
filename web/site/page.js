// The page around the intro: the downloads and their progress, the canvas,
// the start gesture, the keys and the on-screen controls, the pace on the
// browser's animation frames, the sound output and its way back after
// another app took it, the screen kept on, the copy kept for offline visits
// (sw.js), the messages and the end.
// The program (qvx.js, qvx.wasm) calls in through web_library.js.
//
// A query with capture=1 makes a test run with intro-capture's rules:
//   frames=LIST escape-at=N close-at=N last=N audio=1
// and puts what it made in window.qvxTest; data=URL names another data file.
'use strict';

const params = new URLSearchParams(location.search);
const testMode = params.get('capture') === '1';
// The page names its files with their content's hash (make_site.py).
const files = document.body.dataset;
const dataUrl = params.get('data') || files.data || 'data.qvx';
const programUrl = files.program || 'qvx.wasm';
const workletUrl = files.worklet || 'audio_worklet.js';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const stage = document.getElementById('stage');
const loading = document.getElementById('loading');
const progress = document.getElementById('progress');
const startNotice = document.getElementById('start');
const messageBox = document.getElementById('message');
const noteBox = document.getElementById('note');
const againButton = document.getElementById('again');
const controls = document.getElementById('controls');
const endButton = document.getElementById('end');
const readButton = document.getElementById('read');
const fullscreenButton = document.getElementById('fullscreen');
const invitation = document.getElementById('invitation');
const closeButton = document.getElementById('close');
const soundButton = document.getElementById('sound');

const messages = {
  fromFile: 'This page plays only through a web server, not opened as a file. ' +
            './build.sh serve serves it on http://127.0.0.1:8000/',
  damaged: 'This copy of the site is incomplete or damaged: the show cannot be loaded. ' +
           'Get a fresh copy of all its files.',
  insecure: 'Sound needs a secure page (https): the show plays without it.',
  noSound: 'No sound output could be opened: the show plays without it.',
};

// A phone or a tablet: its screen is touched, not clicked.
const touchScreen = matchMedia('(pointer: coarse)').matches;
startNotice.textContent = touchScreen ? 'tap to start' : 'click to start';
soundButton.textContent = touchScreen ? 'tap for sound' : 'click for sound';

// Sample frames handed to the output ahead of what it played (about 93 ms;
// the program tops it up when 1536 are free, so at least 58 ms are always
// waiting): enough to ride over a late animation frame, short enough that the
// volume steps of the exit sequence follow the pictures closely.
const lookAhead = 4096;
const sampleRate = 44100;
const halfFrameMs = 1000 / 120;
// Controls fade after this long without a touch or a move of the mouse.
const controlsIdleMs = 3000;
// Two taps this close in time and place are a double tap.
const doubleTapMs = 350;
const doubleTapPx = 40;

// What the tests and the benchmark read.
const qvxTest = {
  done: false, status: null, message: null,
  frames: {}, samples: [],
  startMs: null, firstFrameMs: null, endMs: null, startNoticeMs: null,
  presented: 0, escapeTakenAt: null, audioPeakAfterFadeIn: 0, audioState: null,
  loadedBytes: 0,
  soundLost: 0,  // times the sound output was taken from the page
  busyMs: 0, busyFrames: 0,  // a live show's work between its waits
};
window.qvxTest = qvxTest;

let audio = null;        // the sound output once opened (openAudio)
let soundReady = null;   // the sound output's opening, begun by the start gesture
let wanted = false;      // a start gesture was given (perhaps while loading)
let started = false;     // the show runs, or ran
let running = false;     // the show runs and has not ended
let escapes = 0;         // Escape key-downs and End taps the program has not taken yet
let dataBytes = null;    // the data file, kept for a fresh start
let picture = null;      // ImageData over the program's canvas pixels
let lastWake = null;     // when the program last went on after a frame's wait

function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
qvxTest.frameBase64 = (n) => base64(qvxTest.frames[n]);
qvxTest.canvasBase64 = () => base64(context.getImageData(0, 0, 640, 480).data);
qvxTest.samplesBase64 = () => {
  const count = qvxTest.samples.reduce((sum, block) => sum + block.length, 0);
  const all = new Int16Array(count);
  let at = 0;
  for (const block of qvxTest.samples) { all.set(block, at); at += block.length; }
  return base64(new Uint8Array(all.buffer));
};

function note(text) {
  noteBox.textContent = text;
  noteBox.hidden = false;
}

// ---- Downloads: the program and the data file, fetched and compiled in a
// worker (loader.js) so that the page stays free while they arrive, with one
// progress bar. The compiled program is kept for "Watch again"; a data file
// that cannot be fetched is a missing one, which the program reports in its
// own words.

function download() {
  return new Promise((resolve, reject) => {
    const worker = new Worker(files.loader || 'loader.js');
    let module, bytes;
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.kind === 'progress') {
        qvxTest.loadedBytes = message.bytes;
        progress.value = Math.min(message.bytes, progress.max);
        return;
      }
      if (message.kind === 'program-failed') {
        console.warn('the program could not be loaded:', message.reason);
        worker.terminate();
        reject(new Error(message.reason));
        return;
      }
      if (message.kind === 'program') module = message.module;
      if (message.kind === 'data') bytes = message.bytes;
      if (module !== undefined && bytes !== undefined) {
        worker.terminate();
        dataBytes = bytes === null ? null : new Uint8Array(bytes);
        resolve(module);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new Error('the loader could not run'));
    };
    worker.postMessage({ program: new URL(programUrl, location.href).href,
                         data: new URL(dataUrl, location.href).href });
  });
}

// ---- Sound.

async function openAudio() {
  const audioContext = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
  await audioContext.audioWorklet.addModule(workletUrl);
  const node = new AudioWorkletNode(audioContext, 'qvx-output',
    { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
  node.connect(audioContext.destination);
  // sent and played count sample frames; pending holds what was sent and
  // not yet heard, [{ at, samples }], so that it can be sent again after an
  // interruption. ours: the page suspended the output itself. lost: since
  // when the output was taken from us ({ played, ms }), or null.
  const output = { context: audioContext, node, sent: 0, played: 0, pending: [],
                   heard: { played: 0, ms: performance.now() }, ours: false, lost: null };
  node.port.onmessage = (event) => {
    if (event.data.played < output.played) return;  // a report from before a restart
    output.played = event.data.played;
    output.heard = { played: output.played, ms: performance.now() };
    forget(output, output.played);
    // After the fade-in (256 frames) and the opening's first frames.
    if (qvxTest.presented > 280)
      qvxTest.audioPeakAfterFadeIn = Math.max(qvxTest.audioPeakAfterFadeIn, event.data.peak);
  };
  qvxTest.audioState = audioContext.state;
  audioContext.onstatechange = () => {
    qvxTest.audioState = audioContext.state;
    soundChanged(output);
  };
  return output;
}

// The samples heard up to frame `played` are no longer wanted.
function forget(output, played) {
  while (output.pending.length > 0) {
    const first = output.pending[0];
    if (first.at + first.samples.length / 2 > played) break;
    output.pending.shift();
  }
}

// The page suspends and resumes its output itself for a hidden tab and at
// the end; anything else that stops it (a phone call, an alarm, another app
// that took the sound) leaves the show running silently, with a hint that a
// tap brings the sound back. Meanwhile the music goes on at the picture's
// pace as if it were heard (soundClock), so that it comes back in step.
function soundChanged(output) {
  const state = output.context.state;
  if (state === 'running') {
    output.ours = false;
    if (output.lost !== null) restartSound(output);
    soundButton.hidden = true;
  } else if (!output.ours && running && output.lost === null) {
    // From the last report of the sound played: what played after it, until
    // the output stopped, is not known; up to 512 frames (12 ms).
    output.lost = { ...output.heard };
    soundButton.hidden = false;
    qvxTest.soundLost += 1;
  }
}

// While the output is taken from us: the frames it would have played by now.
function soundClock(output) {
  const elapsed = Math.floor((performance.now() - output.lost.ms) * sampleRate / 1000);
  return Math.min(output.sent, output.lost.played + Math.max(0, elapsed));
}

// A tap asks for the output back (inside the gesture, as browsers want). It
// drops at once what it held from before, so that nothing old plays when it
// starts; the samples come once it runs.
function restoreSound() {
  if (audio === null || audio.lost === null) return;
  audio.node.port.postMessage({ restart: soundClock(audio) });
  audio.context.resume().catch(() => {});
}

// The output runs again (after a tap, or by itself once a call ended): it
// starts at the frame the show has reached, with the samples from there on.
function restartSound(output) {
  const at = soundClock(output);
  output.played = at;
  output.heard = { played: at, ms: performance.now() };
  forget(output, at);
  output.node.port.postMessage({ restart: at });
  for (const block of output.pending) {
    const samples = block.samples.slice(Math.max(0, at - block.at) * 2);
    output.node.port.postMessage(samples, [samples.buffer]);
  }
  output.lost = null;
}

function suspendSound(output) {
  output.ours = true;
  return output.context.suspend();
}

function resumeSound(output) {
  return output.context.resume();
}

// Made and started inside a gesture, so that the browser lets it play. A
// page that is not secure has no sound output: the show plays silently.
async function openSound() {
  if (!page.audioAvailable()) {
    note(messages.insecure);
    return;
  }
  try {
    if (audio === null) audio = await openAudio();
    await audio.context.resume();
    qvxTest.audioState = audio.context.state;
  } catch (error) {
    console.warn('no sound output:', error);
    audio = null;
    note(messages.noSound);
  }
}

// ---- The start: a click, a tap, Enter or Space, kept while loading.

function begin(wakeUp) {
  started = true;
  running = true;
  startNotice.hidden = true;
  endButton.hidden = false;
  wakeControls();
  keepScreenOn();
  // The notice about sound stays a while, then leaves the picture alone.
  if (!noteBox.hidden) setTimeout(() => { noteBox.hidden = true; }, 8000);
  wakeUp();
}

// The program starts on the gesture, once both downloads are in: its
// start-up (decoding the data file and the music) is a long piece of work
// that a page still loading, or one only looked at, is spared.
let downloaded = false;  // the program compiled and the data file fetched
let launched = false;    // the program was started
function launch() {
  if (launched || !downloaded || !(wanted || testMode)) return;
  launched = true;
  run().catch(() => page.report(messages.damaged));
}

function gesture() {
  if (wanted || testMode || !messageBox.hidden) return;
  wanted = true;
  soundReady = openSound();
  startNotice.hidden = true;
  if (!downloaded) loading.querySelector('label').textContent = 'loading the show: it starts when loaded';
  launch();
}

// ---- Full screen; on a phone it turns the picture to landscape where the
// browser allows that (Android).

const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
if (!document.fullscreenEnabled && !document.webkitFullscreenEnabled) fullscreenButton.hidden = true;

function toggleFullscreen() {
  if (fullscreenElement()) {
    (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    return;
  }
  const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
  if (!request) return;
  Promise.resolve(request.call(stage))
    .then(() => {
      if (touchScreen && screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape');
      return null;
    })
    .catch(() => {});
}

// ---- The controls: they fade while the show runs untouched.

let idleTimer = null;
function wakeControls() {
  controls.classList.remove('idle');
  clearTimeout(idleTimer);
  idleTimer = setTimeout(() => { if (running) controls.classList.add('idle'); }, controlsIdleMs);
}

function setReading(open) {
  invitation.classList.toggle('open', open);
  closeButton.hidden = !open;
  readButton.setAttribute('aria-expanded', String(open));
  (open ? closeButton : readButton).focus();
}

// Clicks on the page's buttons are theirs alone.
const onButton = (event) => event.target.closest('button') !== null;
let lastPointer = 'mouse';
let lastTap = { time: -1e9, x: 0, y: 0 };
// A touch on faded controls only shows them: the click that follows it is
// not theirs.
let revealing = false;
stage.addEventListener('pointerdown', (event) => {
  lastPointer = event.pointerType;
  revealing = controls.classList.contains('idle');
  wakeControls();
});
controls.addEventListener('click', (event) => {
  if (!revealing) return;
  revealing = false;
  event.stopPropagation();
  event.preventDefault();
}, true);
stage.addEventListener('pointermove', (event) => {
  if (event.pointerType === 'mouse') wakeControls();
});
stage.addEventListener('click', (event) => {
  revealing = false;
  if (onButton(event)) return;
  if (audio !== null && audio.lost !== null) restoreSound();
  else gesture();
});
// A double click toggles full screen; on a touch screen a double tap, which
// browsers do not all report as a double click.
stage.addEventListener('dblclick', (event) => {
  if (!onButton(event) && lastPointer !== 'touch') toggleFullscreen();
});
stage.addEventListener('pointerup', (event) => {
  if (event.pointerType !== 'touch' || onButton(event)) return;
  const near = Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < doubleTapPx;
  if (event.timeStamp - lastTap.time < doubleTapMs && near) {
    toggleFullscreen();
    lastTap = { time: -1e9, x: 0, y: 0 };
  } else {
    lastTap = { time: event.timeStamp, x: event.clientX, y: event.clientY };
  }
});
fullscreenButton.addEventListener('click', toggleFullscreen);
// The same path as Escape: the closing sequence, then the closing picture.
endButton.addEventListener('click', () => { if (running) escapes += 1; });
readButton.addEventListener('click', () => setReading(!invitation.classList.contains('open')));
closeButton.addEventListener('click', () => setReading(false));
window.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && invitation.classList.contains('open')) {
    setReading(false);
  } else if (event.key === 'Escape' && !event.altKey) {
    if (running) escapes += 1;
  } else if ((event.key === 'Enter' || event.key === ' ') && !started &&
             !event.target.closest('button, article')) {
    event.preventDefault();
    gesture();
  }
});
// A hidden tab gets no animation frames, so the show waits; its sound waits
// with it, and both go on in place. The screen may sleep meanwhile.
document.addEventListener('visibilitychange', () => {
  if (!running) return;
  if (document.hidden) letScreenSleep();
  else keepScreenOn();
  if (audio === null) return;
  if (document.hidden) {
    suspendSound(audio);
    // The show waits, and so does the music while the output is away.
    if (audio.lost !== null) audio.lost = { played: soundClock(audio), ms: Infinity };
  } else if (audio.lost !== null) {
    audio.lost.ms = performance.now();
  } else {
    // Taken while hidden (a call meanwhile): not ours, so the hint shows.
    const output = audio;
    resumeSound(output).catch(() => {}).then(() => {
      if (running && !document.hidden && output.context.state !== 'running') {
        output.ours = false;
        soundChanged(output);
      }
    });
  }
});
// A tap anywhere on the show while its sound is away brings it back.
soundButton.addEventListener('click', restoreSound);

// ---- The screen kept on while the show plays: nobody touches a phone while
// watching, and its screen would dim and lock. The browser lets the lock go
// when the page is hidden; it is taken again when the page is back. Where
// there is no wake lock, the screen does as it always does.

let screenLock = null;  // the request of the lock held, or null
function keepScreenOn() {
  if (!('wakeLock' in navigator) || !running || document.hidden || screenLock !== null) return;
  const request = navigator.wakeLock.request('screen');
  screenLock = request;
  request.then((lock) => {
    lock.addEventListener('release', () => { if (screenLock === request) screenLock = null; });
    if (screenLock !== request) lock.release().catch(() => {});
  }, () => { if (screenLock === request) screenLock = null; });
}

function letScreenSleep() {
  const request = screenLock;
  screenLock = null;
  if (request !== null) request.then((lock) => lock.release(), () => {}).catch(() => {});
}

// The program ends with exit(), which emscripten carries out by throwing
// ExitStatus through the browser's callback: that is the end, not an error.
window.addEventListener('error', (event) => {
  if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
});

// ---- The object the program's imports call (Module.page).

const page = {
  testMode: () => testMode,
  testOptions() {
    if (!testMode) return '';
    const words = [];
    for (const [key, flag] of [['frames', '--frames'], ['escape-at', '--escape-at'],
                               ['close-at', '--close-at'], ['last', '--last']])
      for (const value of params.getAll(key)) words.push(flag, value);
    if (params.get('audio') === '1') words.push('--wav', 'page');
    return words.join(' ');
  },
  show(rgba) {
    // The picture is read where the program left it, in its memory (made
    // again when that memory grew and moved).
    if (picture === null || picture.data.buffer !== rgba.buffer || picture.data.byteOffset !== rgba.byteOffset)
      picture = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), 640, 480);
    context.putImageData(picture, 0, 0);
    if (!started && !testMode) return;  // the title picture before the start
    qvxTest.presented += 1;
    if (qvxTest.firstFrameMs === null) qvxTest.firstFrameMs = performance.now();
  },
  // The program runs only after the gesture (or in a test run).
  waitStart(wakeUp) {
    if (testMode) wakeUp();
    else soundReady.then(() => begin(wakeUp));
  },
  waitFrame(deadline, wakeUp) {
    const now = performance.now();
    if (lastWake !== null) {
      qvxTest.busyMs += now - lastWake;  // the frame's work, from waking to here
      qvxTest.busyFrames += 1;
    }
    const wake = () => {
      lastWake = performance.now();
      wakeUp();
    };
    // A frame that is late already goes on at once: the show keeps its 60
    // frames a second though the browser skipped a paint (a busy machine).
    if (now >= deadline) { wake(); return; }
    const tick = () => {
      if (performance.now() >= deadline - halfFrameMs) wake();
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  },
  takeEscapes() {
    const taken = escapes;
    escapes = 0;
    if (taken > 0) {
      endButton.hidden = true;  // the closing sequence runs
      if (qvxTest.escapeTakenAt === null) qvxTest.escapeTakenAt = qvxTest.presented;
    }
    return taken;
  },
  breathe(wakeUp) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => wakeUp();
    channel.port2.postMessage(0);
  },
  keepFrame(n) {
    qvxTest.frames[n] = context.getImageData(0, 0, 640, 480).data;
    if (qvxTest.firstFrameMs === null) qvxTest.firstFrameMs = performance.now();
  },
  keepSamples(block) { qvxTest.samples.push(block); },
  audioAvailable: () => typeof AudioWorkletNode !== 'undefined' && window.isSecureContext,
  audioRoom() {
    if (audio === null) return 0;
    if (audio.lost !== null) {
      audio.played = soundClock(audio);
      forget(audio, audio.played);
    }
    return Math.max(0, lookAhead - (audio.sent - audio.played));
  },
  audioPush(block) {
    if (audio === null) return;
    // A copy out of the program's memory, kept until heard; another copy is
    // handed over whole (the audio thread scales it), but not while the
    // output is taken from us.
    const samples = block.slice();
    audio.pending.push({ at: audio.sent, samples });
    audio.sent += block.length / 2;
    if (audio.lost !== null) return;
    const copy = samples.slice();
    audio.node.port.postMessage(copy, [copy.buffer]);
  },
  report(message) {
    qvxTest.message = message;
    loading.hidden = true;
    startNotice.hidden = true;
    soundButton.hidden = true;
    letScreenSleep();
    messageBox.textContent = message;
    messageBox.hidden = false;
  },
  ended() {
    running = false;
    endButton.hidden = true;
    soundButton.hidden = true;
    letScreenSleep();
    wakeControls();
    againButton.hidden = false;
    // The output rests once the closing ramp it holds has played.
    if (audio !== null) {
      const output = audio;
      // Sound still away at the end: what was kept for its return goes.
      if (output.lost !== null) {
        output.played = output.sent;
        output.pending = [];
        output.node.port.postMessage({ restart: output.sent });
        output.lost = null;
      }
      setTimeout(() => { if (!running) suspendSound(output); }, 500);
    }
  },
};

// ---- One run of the show: a fresh instance of the program, its data file
// in its working directory.

let program = null;  // the compiled program
async function run() {
  qvxTest.startMs = performance.now();
  const instance = await createQvx({
    page,
    instantiateWasm(imports, receive) {
      program
        .then((module) => WebAssembly.instantiate(module, imports).then((made) => receive(made, module)))
        .catch(() => page.report(messages.damaged));
      return {};
    },
    onAbort() { page.report(messages.damaged); },
    onExit(status) {
      qvxTest.status = status;
      qvxTest.endMs = performance.now();
      qvxTest.done = true;
    },
  });
  if (dataBytes !== null) instance.FS.writeFile('/data.qvx', dataBytes);
  instance.callMain([]);
}

againButton.addEventListener('click', () => {
  againButton.hidden = true;
  escapes = 0;
  qvxTest.done = false;
  qvxTest.presented = 0;
  qvxTest.escapeTakenAt = null;
  // Inside the click, so that the browser lets the output play again.
  if (audio !== null) resumeSound(audio);
  run().catch(() => page.report(messages.damaged));
});

if (location.protocol === 'file:') {
  page.report(messages.fromFile);
} else if (typeof createQvx !== 'function') {
  page.report(messages.damaged);
} else {
  if (testMode) loading.hidden = true;
  program = download();
  program
    .then(() => {
      downloaded = true;
      loading.hidden = true;
      if (!wanted && !testMode) {
        startNotice.hidden = false;
        qvxTest.startNoticeMs = performance.now();
      }
      launch();
      keepForOffline();
    })
    .catch(() => page.report(messages.damaged));
}

// ---- The copy for offline visits: the service worker (sw.js) keeps every
// file of this release once they are all here, from the browser's cache, so
// that nothing is downloaded twice and a second visit plays without a
// network. A visit with a network fetches the page anew; a new release
// replaces the kept files whole.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('the show is not kept for offline visits:', error);
  });
}
