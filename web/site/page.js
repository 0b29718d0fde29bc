// The page around the intro: the canvas, the start gesture, the keys, the
// pace on the browser's animation frames, the sound output, the messages and
// the end. The program (qvx.js, qvx.wasm) calls in through web_library.js.
//
// A query with capture=1 makes a test run with intro-capture's rules:
//   frames=LIST escape-at=N close-at=N last=N audio=1
// and puts what it made in window.qvxTest; data=URL names another data file.
'use strict';

const params = new URLSearchParams(location.search);
const testMode = params.get('capture') === '1';
const dataUrl = params.get('data') || 'data.qvx';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const stage = document.getElementById('stage');
const startNotice = document.getElementById('start');
const messageBox = document.getElementById('message');
const againButton = document.getElementById('again');
const fullscreenButton = document.getElementById('fullscreen');

// Sample frames handed to the output ahead of what it played (about 70 ms):
// enough to ride over a late animation frame, short enough that the volume
// steps of the exit sequence follow the pictures closely.
const lookAhead = 3072;
const halfFrameMs = 1000 / 120;

// What the tests and the benchmark read.
const qvxTest = {
  done: false, status: null, message: null,
  frames: {}, samples: [],
  startMs: null, firstFrameMs: null, endMs: null,
  presented: 0, escapeTakenAt: null, audioPeakAfterFadeIn: 0, audioState: null,
  busyMs: 0, busyFrames: 0,  // a live show's work between its waits
};
window.qvxTest = qvxTest;

let audio = null;        // { context, node, sent, played } once started
let started = false;     // the start gesture was given
let escapes = 0;         // Escape key-downs the program has not taken yet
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

async function openAudio() {
  const audioContext = new AudioContext({ sampleRate: 44100, latencyHint: 'interactive' });
  await audioContext.audioWorklet.addModule('audio_worklet.js');
  const node = new AudioWorkletNode(audioContext, 'qvx-output',
    { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
  node.connect(audioContext.destination);
  const output = { context: audioContext, node, sent: 0, played: 0 };
  node.port.onmessage = (event) => {
    output.played = event.data.played;
    // After the fade-in (256 frames) and the opening's first frames.
    if (qvxTest.presented > 280)
      qvxTest.audioPeakAfterFadeIn = Math.max(qvxTest.audioPeakAfterFadeIn, event.data.peak);
  };
  qvxTest.audioState = audioContext.state;
  audioContext.onstatechange = () => { qvxTest.audioState = audioContext.state; };
  return output;
}

// The start gesture: the sound output is made and started inside it, so
// that the browser lets it play.
async function start() {
  if (started) return;
  started = true;
  startNotice.hidden = true;
  try {
    if (audio === null) audio = await openAudio();
    await audio.context.resume();
    qvxTest.audioState = audio.context.state;
  } catch (error) {
    console.error('no sound output:', error);
  }
  if (pendingStart !== null) {
    const wakeUp = pendingStart;
    pendingStart = null;
    wakeUp();
  }
}
let pendingStart = null;

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

// Clicks on the page's buttons are theirs alone.
const onButton = (event) => event.target.closest('button') !== null;
stage.addEventListener('click', (event) => {
  if (!onButton(event) && pendingStart !== null) start();
});
stage.addEventListener('dblclick', (event) => {
  if (!onButton(event)) toggleFullscreen();
});
fullscreenButton.addEventListener('click', toggleFullscreen);
window.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && !event.altKey) {
    if (started) escapes += 1;
  } else if ((event.key === 'Enter' || event.key === ' ') && pendingStart !== null) {
    event.preventDefault();
    start();
  }
});
// A hidden tab gets no animation frames, so the show waits; its sound waits
// with it, and both go on in place.
document.addEventListener('visibilitychange', () => {
  if (audio === null || !started) return;
  if (document.hidden) audio.context.suspend();
  else audio.context.resume();
});

// The program ends with exit(), which emscripten carries out by throwing
// ExitStatus through the browser's callback: that is the end, not an error.
window.addEventListener('error', (event) => {
  if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
});

// The object the program's imports call (Module.page).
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
  waitStart(wakeUp) {
    if (started) { wakeUp(); return; }
    pendingStart = wakeUp;
    startNotice.hidden = false;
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
    if (taken > 0 && qvxTest.escapeTakenAt === null) qvxTest.escapeTakenAt = qvxTest.presented;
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
    return Math.max(0, lookAhead - (audio.sent - audio.played));
  },
  audioPush(block) {
    if (audio === null) return;
    const samples = new Float32Array(block.length);
    for (let i = 0; i < block.length; ++i) samples[i] = block[i] / 32768;
    audio.node.port.postMessage(samples, [samples.buffer]);
    audio.sent += block.length / 2;
  },
  report(message) {
    qvxTest.message = message;
    startNotice.hidden = true;
    messageBox.textContent = message;
    messageBox.hidden = false;
  },
  ended() { againButton.hidden = false; },
};

// One run of the show: a fresh instance of the program, its data file in
// its working directory.
async function run() {
  qvxTest.startMs = performance.now();
  const program = await createQvx({
    page,
    onExit(status) {
      qvxTest.status = status;
      qvxTest.endMs = performance.now();
      qvxTest.done = true;
    },
  });
  if (dataBytes !== null) program.FS.writeFile('/data.qvx', dataBytes);
  program.callMain([]);
}

againButton.addEventListener('click', () => {
  againButton.hidden = true;
  escapes = 0;
  qvxTest.done = false;
  qvxTest.presented = 0;
  qvxTest.escapeTakenAt = null;
  run();
});

// A data file that cannot be fetched is a missing one: the program says so.
fetch(dataUrl)
  .then((response) => (response.ok ? response.arrayBuffer() : null))
  .catch(() => null)
  .then((buffer) => {
    if (buffer !== null) dataBytes = new Uint8Array(buffer);
    return run();
  })
  .catch((error) => page.report(String(error)));
