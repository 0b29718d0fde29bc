"""Serves the built site as a static host should: the gzip or brotli copy
beside a file (name.gz, name.br, which ./build.sh web writes) to a browser
that accepts it, with its Content-Encoding; application/wasm for the
program; caching that never mixes builds.

  python3 web/serve.py SITE [PORT] [ADDRESS]

Caching: the page is checked again on every visit (no-cache, with
Last-Modified); everything the page names carries its content's hash in its
query (?h=...), so those answers may be kept for a year. A request without a
hash is revalidated like the page.

The page's tests import QvxHandler from here: they test this server."""
import email.utils
import functools
import http.server
import os
import socket
import subprocess
import sys
import threading
import time
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.qvx': 'application/octet-stream',
    '.png': 'image/png',
    '.webp': 'image/webp',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
}
# The best first.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
YEAR = 365 * 24 * 3600
CHUNK = 16384  # bytes written at a time on a slow link


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    codings = set()
    for item in (header or '').split(','):
        name, _, rest = item.strip().partition(';')
        q = rest.strip()
        if q.startswith('q=') and float(q[2:] or 0) == 0:
            continue
        codings.add(name.strip().lower())
    return codings


class Link:
    """A slow network, for trying the page as a phone gets it: every answer
    waits `latency` seconds, and all of them share `rate` bytes a second."""

    def __init__(self, rate, latency):
        self.rate, self.latency = rate, latency
        self.lock = threading.Lock()
        self.free_at = 0.0  # when the link has sent what it was given

    def send(self, out, body):
        time.sleep(self.latency)
        for at in range(0, len(body), CHUNK):
            chunk = body[at:at + CHUNK]
            with self.lock:
                self.free_at = max(self.free_at, time.monotonic()) + len(chunk) / self.rate
                due = self.free_at
            time.sleep(max(0.0, due - time.monotonic()))
            out.write(chunk)


class QvxHandler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the files in `directory`, nothing else."""
    protocol_version = 'HTTP/1.1'  # connections kept for the next request

    def __init__(self, *args, directory, quiet=False, link=None, **kwargs):
        self.directory = os.path.realpath(directory)
        self.quiet = quiet
        self.link = link
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)

    def answer(self, with_body):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(url.path).lstrip('/') or 'index.html'
        if name.endswith('/'):
            name += 'index.html'
        path = os.path.realpath(os.path.join(self.directory, name))
        kind = TYPES.get(os.path.splitext(path)[1])
        if not path.startswith(self.directory + os.sep) or not os.path.isfile(path) or \
                path.endswith(('.gz', '.br')) or kind is None:
            self.send_error(404, 'Not found')
            return
        encoding, sent = None, path
        wanted = accepted(self.headers.get('Accept-Encoding'))
        for coding, suffix in ENCODINGS:
            if coding in wanted and os.path.isfile(path + suffix):
                encoding, sent = coding, path + suffix
                break
        modified = os.stat(path).st_mtime
        since = self.headers.get('If-Modified-Since')
        hashed = urllib.parse.parse_qs(url.query).get('h') is not None
        self.send_response_only(200 if not self.unchanged(since, modified) else 304)
        self.send_header('Server', 'qvx-serve')
        self.send_header('Date', self.date_time_string())
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.send_header('Cache-Control',
                         'public, max-age=%d, immutable' % YEAR if hashed else 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        if self.unchanged(since, modified):
            self.end_headers()
            return
        self.send_header('Content-Type', kind)
        if encoding:
            self.send_header('Content-Encoding', encoding)
        body = open(sent, 'rb').read()
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if with_body:
            self.server.sent_bytes = getattr(self.server, 'sent_bytes', 0) + len(body)
            try:
                if self.link:
                    self.link.send(self.wfile, body)
                else:
                    self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the browser no longer wanted it (a new page, a cancelled download)

    @staticmethod
    def unchanged(since, modified):
        if not since:
            return False
        try:
            return email.utils.parsedate_to_datetime(since).timestamp() >= int(modified)
        except (TypeError, ValueError):
            return False


def server(folder, port=0, address='127.0.0.1', quiet=False, kbit=None, latency_ms=0):
    """The server; with kbit, over a slow network of that many kbit/s."""
    link = Link(kbit * 1000 / 8, latency_ms / 1000) if kbit else None
    handler = functools.partial(QvxHandler, directory=folder, quiet=quiet, link=link)
    return http.server.ThreadingHTTPServer((address, port), handler)


def addresses(address):
    """The addresses others reach the server at: for 0.0.0.0, this
    machine's own on its networks (hostname -I), else the one given."""
    if address not in ('0.0.0.0', ''):
        return [address]
    try:
        found = subprocess.run(['hostname', '-I'], capture_output=True, text=True,
                               timeout=5).stdout.split()
    except (OSError, subprocess.SubprocessError):
        found = []
    return [a for a in found if ':' not in a] or [socket.gethostname()]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    address = sys.argv[3] if len(sys.argv) > 3 else '127.0.0.1'
    httpd = server(folder, port, address)
    urls = ' '.join('http://%s:%d/' % (a, httpd.server_port) for a in addresses(address))
    print('Serving %s on %s (Ctrl+C ends)' % (folder, urls), flush=True)
    if address == '0.0.0.0':
        # Browsers play sound only for https pages or localhost (docs/web.md).
        print('A phone plays the sound only from https or localhost: see docs/web.md', flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    httpd.server_close()


if __name__ == '__main__':
    main()
