// The page's sound output: plays the sample blocks the main thread posts
// (interleaved 16-bit stereo, 44100 Hz), silence when none is waiting. It reports
// the sample frames played and the loudest sample since its last report.
// { restart: N } drops what it holds and counts on from frame N: the page
// sends it when the output comes back after something else took it.
class QvxOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.offset = 0;
    this.played = 0;
    this.peak = 0;
    this.quanta = 0;
    this.port.onmessage = (event) => {
      if (event.data instanceof Int16Array) {
        this.queue.push(event.data);
        return;
      }
      this.queue = [];
      this.offset = 0;
      this.played = event.data.restart;
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1];
    for (let i = 0; i < left.length; ++i) {
      const block = this.queue[0];
      if (block === undefined) {
        left[i] = 0;
        right[i] = 0;
        continue;
      }
      left[i] = block[this.offset] / 32768;
      right[i] = block[this.offset + 1] / 32768;
      this.peak = Math.max(this.peak, Math.abs(left[i]), Math.abs(right[i]));
      this.offset += 2;
      this.played += 1;
      if (this.offset >= block.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    if (++this.quanta >= 4) {
      this.port.postMessage({ played: this.played, peak: this.peak });
      this.quanta = 0;
      this.peak = 0;
    }
    return true;
  }
}

registerProcessor('qvx-output', QvxOutput);
