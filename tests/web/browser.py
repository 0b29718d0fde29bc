"""A real browser for the page's tests: a local web server on 127.0.0.1 and
Debian's headless Chromium, driven over the DevTools protocol.

Runs under Debian's own python3 (/usr/bin/python3), which has
python3-websocket."""
import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web'))
import serve as site_server  # noqa: E402  the site's own server (./build.sh serve)


@contextlib.contextmanager
def serve(folder, kbit=None, latency_ms=0, port=0):
    """Serves folder on 127.0.0.1 at a free port (or the one given: the same
    origin again), as ./build.sh serve does (with kbit, as over a slow
    network of that many kbit/s); yields the base URL."""
    server = site_server.server(folder, port=port, quiet=True, kbit=kbit, latency_ms=latency_ms)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield 'http://127.0.0.1:%d/' % server.server_address[1]
        serve.sent_bytes = getattr(server, 'sent_bytes', 0)  # the bodies it sent, for the benchmark
    finally:
        server.shutdown()
        server.server_close()


class Browser:
    """Headless Chromium with one page, driven over the DevTools protocol."""

    def __init__(self, *flags):
        self.profile = tempfile.mkdtemp(prefix='qvx-chromium-')
        self.process = subprocess.Popen(
            ['chromium', '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
             '--no-first-run', '--disable-background-networking', '--disable-component-update',
             '--disable-sync', '--user-data-dir=' + self.profile,
             '--autoplay-policy=no-user-gesture-required',
             '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
             '--window-size=800,600', *flags, 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.time() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError('chromium did not start')
            time.sleep(0.1)
        time.sleep(0.2)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen('http://127.0.0.1:%s/json/list' % port))
        page = next(t for t in targets if t['type'] == 'page')
        self.target_id = page['id']
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=600,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call('Runtime.enable')
        self.call('Page.enable')

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message['result']
            if message.get('method') == 'Runtime.consoleAPICalled':
                self.console.append(' '.join(str(a.get('value', a.get('description', '')))
                                             for a in message['params']['args']))
            elif message.get('method') == 'Runtime.exceptionThrown':
                self.console.append('exception: %s' % message['params']['exceptionDetails'])

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def open(self, url, script=True):
        self.call('Page.navigate', url=url)
        self.wait_for('document.readyState === "complete"' +
                      (' && typeof qvxTest === "object"' if script else ''), 60)

    def wait_for(self, expression, seconds):
        """Waits until expression is true on the page; returns the seconds taken."""
        start = time.time()
        while not self.evaluate(expression):
            if time.time() - start > seconds:
                raise TimeoutError('waited %d s for %s; console: %s'
                                   % (seconds, expression, self.console[-10:]))
            time.sleep(0.05)
        return time.time() - start

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)

    def double_click(self, x, y):
        for count in (1, 2):
            for kind in ('mousePressed', 'mouseReleased'):
                self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                          clickCount=count)

    def key(self, name, code, key_code):
        for kind in ('keyDown', 'keyUp'):
            self.call('Input.dispatchKeyEvent', type=kind, key=name, code=code,
                      windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def tap(self, x, y):
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            self.call('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def emulate_phone(self):
        """A phone's screen (390 x 844 at 3 pixels a point) and touch; set
        before the page is opened."""
        self.call('Emulation.setDeviceMetricsOverride', width=390, height=844,
                  deviceScaleFactor=3, mobile=True)
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def before_scripts(self, source):
        """Runs source in every page opened from now on, before its own
        scripts (a stand-in for a browser feature)."""
        self.call('Page.addScriptToEvaluateOnNewDocument', source=source)

    def offline(self, off):
        """No network for the page, or the network back."""
        self.call('Network.enable')
        self.call('Network.emulateNetworkConditions', offline=off, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)

    def throttle(self, cpu):
        """CPU throttling of the page, a multiple. (A slow network is the
        server's: the browser's own throttling leaves workers out.)"""
        self.call('Emulation.setCPUThrottlingRate', rate=cpu)

    def hide(self, hidden):
        """Hides the page behind another tab, or shows it again."""
        if hidden:
            self.other_tab = self.call('Target.createTarget', url='about:blank')['targetId']
            self.call('Target.activateTarget', targetId=self.other_tab)
        else:
            self.call('Target.activateTarget', targetId=self.target_id)
            self.call('Target.closeTarget', targetId=self.other_tab)

    def close(self):
        with contextlib.suppress(Exception):
            self.socket.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
