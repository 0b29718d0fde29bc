// Downloads the program and the data file away from the page's main thread:
// the program is compiled here while it arrives, and the page gets the
// compiled module and the data file's bytes. Progress is reported as bytes
// arrive (after decompression).
//   in:  { program: URL, data: URL }
//   out: { kind: 'progress', bytes }, { kind: 'program', module },
//        { kind: 'program-failed', reason }, { kind: 'data', bytes } (null: not there)
'use strict';

let received = 0;
function counted(body) {
  return body.pipeThrough(new TransformStream({
    transform(chunk, out) {
      received += chunk.byteLength;
      postMessage({ kind: 'progress', bytes: received });
      out.enqueue(chunk);
    },
  }));
}

async function compile(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error('HTTP ' + response.status);
  const body = new Response(counted(response.body), { headers: { 'Content-Type': 'application/wasm' } });
  if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(body);
  return WebAssembly.compile(await body.arrayBuffer());
}

async function fetchData(url) {
  const response = await fetch(url);
  if (!response.ok) return null;
  return new Response(counted(response.body)).arrayBuffer();
}

onmessage = (event) => {
  compile(event.data.program).then(
    (module) => postMessage({ kind: 'program', module }),
    (error) => postMessage({ kind: 'program-failed', reason: String(error) }));
  fetchData(event.data.data).catch(() => null).then(
    (bytes) => postMessage({ kind: 'data', bytes }, bytes ? [bytes] : []));
};
